import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { MessageKind } from "@/bridge/methods/remote";
import {
  Button,
  Card,
  Chip,
  Hint,
  Select,
  Toggle,
  useElementSize,
  type ButtonVariant,
} from "@/controls";
import { useDocument } from "@/dashboard/document/store";
import { ScreenRenderer } from "@/dashboard/runtime/ScreenRenderer";
import { themeById } from "@/dashboard/theme/presets";
import { resolveToken } from "@/dashboard/theme/palette";
import { StandingsTable } from "@/dashboard/widgets/race/StandingsTable";
import { useRenderContext } from "@/dashboard/runtime/useRenderContext";
import { useT, type TextKey } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import { DASHBOARD_SCREENS, setPage, setScreen } from "@/state/navigation";
import { useLive } from "@/state/live";
import { toast } from "@/state/toasts";
import { LastLapCard } from "./LastLapCard";
import { PathBadge, showLinkError } from "./LinkParts";
import { LibrarySyncCard } from "./LibrarySyncCard";
import { linkErrorText } from "./linkTexts";
import { disconnect, MAX_MESSAGE_CHARS, sendMessage, sendScreen } from "./link";
import { useRemoteRole } from "./role";

const PRESETS: { kind: MessageKind; key: TextKey }[] = [
  { kind: "box", key: "remote.preset.box" },
  { kind: "push", key: "remote.preset.push" },
  { kind: "fuel", key: "remote.preset.fuel" },
  { kind: "tyres", key: "remote.preset.tyres" },
  { kind: "info", key: "remote.preset.lastLap" },
  { kind: "info", key: "remote.preset.gap" },
];

const PRESET_STYLE: Record<MessageKind, ButtonVariant> = {
  box: "primary",
  push: "danger",
  fuel: "default",
  tyres: "default",
  info: "ghost",
};

function useLinkState() {
  const status = useRemoteRole((state) => state.status);
  return status.role === "engineer" ? status : null;
}

function HeadCard() {
  const t = useT();
  const link = useLinkState();
  if (!link) {
    return null;
  }
  const connected = link.state === "connected";
  const state = connected
    ? t("remote.desk.live")
    : link.error
      ? linkErrorText(link.error, t)
      : link.state === "reconnecting"
        ? t("remote.desk.lost")
        : t("remote.connect.connecting");
  return (
    <Card className="desk-head">
      <div>
        <h2>{t("remote.desk.following", { name: link.driver || t("remote.driver") })}</h2>
        <p className="row" data-testid="desk-link-state">
          <span>{state}</span>
          {connected && <PathBadge path={link.path} />}
        </p>
      </div>
      <div className="row">
        <Button icon="Gauge" onClick={() => setPage("dashboard")}>
          {t("remote.desk.openDashboard")}
        </Button>
        <Button
          variant="danger"
          onClick={() => void disconnect().catch((error: unknown) => showLinkError(error, t))}
        >
          {t("remote.desk.disconnect")}
        </Button>
      </div>
    </Card>
  );
}

function MessagesCard({ connected }: { connected: boolean }) {
  const t = useT();
  const [text, setText] = useState("");
  const send = (message: string, kind: MessageKind, sent?: () => void) =>
    sendMessage(message, kind).then(
      (done) => {
        if (done) {
          toast(t("remote.desk.sent"), "success");
          sent?.();
        }
      },
      (error: unknown) => showLinkError(error, t),
    );
  return (
    <Card>
      <h2>{t("remote.desk.messages")}</h2>
      <div className="desk-presets">
        {PRESETS.map(({ kind, key }) => (
          <Button
            key={key}
            variant={PRESET_STYLE[kind]}
            className={`desk-preset desk-${kind}`}
            disabled={!connected}
            onClick={() => void send(t(key), kind)}
          >
            {t(key)}
          </Button>
        ))}
      </div>
      <form
        className="row desk-write"
        onSubmit={(event) => {
          event.preventDefault();
          void send(text, "info", () => setText(""));
        }}
      >
        <input
          value={text}
          maxLength={MAX_MESSAGE_CHARS}
          placeholder={t("remote.desk.placeholder")}
          aria-label={t("remote.desk.placeholder")}
          onChange={(event) => setText(event.target.value)}
        />
        <Button type="submit" variant="primary" disabled={!connected || !text.trim()}>
          {t("remote.desk.send")}
        </Button>
      </form>
    </Card>
  );
}

function ScreenCard({ connected }: { connected: boolean }) {
  const t = useT();
  // The driver's screens past the fourth are the overlays', which the link cannot switch to.
  const screens = useDocument((state) => state.doc?.screens);
  const driverScreen = useRemoteRole((state) => state.driver.screen);
  const followScreen = useSettings((settings) => settings.remote.followScreen);
  const recording = useLive("status", (status) => status?.recording ?? false);
  const liveSource = useLive("status", (status) => status?.source === "live");
  const command = (cmd: "resetSession" | "startRecording" | "stopRecording") =>
    void request("engine_command", { cmd: { type: cmd } }).catch((error: unknown) =>
      showLinkError(error, t),
    );
  return (
    <Card>
      <h2>{t("remote.desk.screen")}</h2>
      <div className="row desk-screens" data-testid="desk-screens">
        {(screens ?? []).slice(0, DASHBOARD_SCREENS).map((screen, index) => (
          <Chip
            key={screen.id}
            on={driverScreen === index}
            disabled={!connected}
            onClick={() =>
              void sendScreen(index).catch((error: unknown) => showLinkError(error, t))
            }
          >
            {index + 1} · {screen.name}
          </Chip>
        ))}
      </div>
      <Toggle
        label={t("remote.followScreen")}
        checked={followScreen}
        onChange={(on) => patchSettings("remote", { followScreen: on })}
      />
      <h3>{t("remote.desk.session")}</h3>
      <div className="row">
        <Button disabled={!connected} onClick={() => command("resetSession")}>
          {t("remote.desk.reset")}
        </Button>
        {recording ? (
          <Button variant="danger" disabled={!connected} onClick={() => command("stopRecording")}>
            {t("remote.desk.stopRecording")}
          </Button>
        ) : (
          <Button disabled={!connected || !liveSource} onClick={() => command("startRecording")}>
            {t("remote.desk.startRecording")}
          </Button>
        )}
      </div>
      <Hint>{t("remote.moreControls")}</Hint>
    </Card>
  );
}

const CARBON_SCREEN = themeById("carbon").palette.screen;

function LiveScreen({ index }: { index: number }) {
  const doc = useDocument((state) => state.doc);
  const [boxRef, box] = useElementSize();
  const canvas = doc?.canvas?.width ? doc.canvas : { width: 1920, height: 1080 };
  const scale = box.width > 0 ? box.width / canvas.width : 0;
  const context = useRenderContext(doc?.theme, { zoom: scale });
  const screen = doc?.screens[index];
  const background = screen?.background
    ? resolveToken(screen.background, context.theme.palette)
    : CARBON_SCREEN;
  return (
    <div
      ref={boxRef}
      className="desk-stage-box"
      style={{ height: canvas.height * scale, backgroundColor: background }}
    >
      {screen && scale > 0 && (
        <div
          className="desk-stage"
          style={{ ...canvas, transform: `scale(${scale})`, transformOrigin: "0 0" }}
        >
          <ScreenRenderer screen={screen} context={context} />
        </div>
      )}
    </div>
  );
}

function LiveDashboardCard() {
  const t = useT();
  const picked = useSettings((settings) => settings.engineerDesk.screen);
  const screens = useDocument((state) => state.doc?.screens);
  const options = [
    { value: -1, label: t("engineer.desk.noScreen") },
    ...(screens ?? []).slice(0, DASHBOARD_SCREENS).map((screen, index) => ({
      value: index,
      label: `${index + 1} · ${screen.name}`,
    })),
  ];
  return (
    <Card>
      <div className="row desk-card-head">
        <h2>{t("engineer.desk.live")}</h2>
        <Select
          label={t("engineer.desk.live")}
          value={picked}
          options={options}
          onChange={(screen) => patchSettings("engineerDesk", { screen })}
        />
        <Button
          icon="Pencil"
          onClick={() => {
            if (picked >= 0) {
              setScreen(picked);
            }
            setPage("editor");
          }}
        >
          {t("engineer.desk.build")}
        </Button>
      </div>
      {picked >= 0 ? <LiveScreen index={picked} /> : <Hint>{t("engineer.desk.screenHint")}</Hint>}
    </Card>
  );
}

function TowerCard() {
  const t = useT();
  return (
    <Card>
      <h2>{t("tower.title")}</h2>
      <StandingsTable />
    </Card>
  );
}

/** What an engineer following a driver works with. */
export function EngineerDesk() {
  const connected = useLinkState()?.state === "connected";
  return (
    <>
      <HeadCard />
      <div className="desk-columns">
        <div className="stack">
          <MessagesCard connected={connected} />
          <ScreenCard connected={connected} />
          <TowerCard />
        </div>
        <div className="stack">
          <LiveDashboardCard />
          <LastLapCard />
          <LibrarySyncCard />
        </div>
      </div>
    </>
  );
}
