import { engineCommand } from "@/bridge/bridge";
import { Banner, Button, Field, Hint, MoreOptions, Select } from "@/controls";
import { switchGame } from "@/dashboard/document/loading";
import { SettingToggle } from "@/features/settings/SettingToggle";
import { pick, translate, useLanguage, useT, type TextKey } from "@/i18n";
import { currentPlatform, hasAppleKeyboard, isLinuxDesktop } from "@/platform/device";
import { useFollowing } from "@/state/following";
import { useCurrentGame, useLive } from "@/state/live";
import { setPage } from "@/state/navigation";
import { GAMES, type Game } from "@/telemetry/games";
import { DiagnosticsGrid } from "./DiagnosticsGrid";
import { useIsRunning } from "./DisconnectButton";
import { GameControls } from "./GameControls";
import { PlayStationControls } from "./PlayStationControls";
import { StatusBadge } from "./StatusBadge";
import { statusMessage } from "./statusText";
import "./ConnectionPanel.css";

const GAME_OPTIONS = GAMES.map(({ id, name }) => ({ value: id, label: name }));

/** A Linux desktop gets its own words rather than the Windows firewall's. */
function firewallHint(): TextKey {
  const platform = currentPlatform();
  if (platform === "ios" || platform === "android") {
    return `conn.firewall.${platform}`;
  }
  if (hasAppleKeyboard()) {
    return "conn.firewall.mac";
  }
  return isLinuxDesktop() ? "conn.firewall.linux" : "conn.firewall.win";
}

/** Where to switch the game's telemetry on; a Linux desktop cannot read the Windows-only games. */
function setupHint(game: Game, language: string): string {
  if (game.transport.kind === "sharedMemory" && isLinuxDesktop()) {
    return translate(language, "game.linuxRecordedOnly", { game: game.name });
  }
  return `${translate(language, "game.setup")} ${pick({ en: game.setupEn, pt: game.setupPt }, language)}`;
}

function FollowingNote() {
  const t = useT();
  const name = useFollowing((link) => link.driverName) || t("remote.driver");
  return (
    <Banner
      tone="info"
      action={
        <Button icon="Headset" onClick={() => setPage("engineer")}>
          {t("remote.title")}
        </Button>
      }
    >
      {t("remote.connNote", { name })}
    </Banner>
  );
}

function GameChoice({ game }: { game: Game }) {
  const t = useT();
  const setup = setupHint(game, useLanguage());
  return (
    <>
      <Field label={t("game.label")} tip={setup}>
        {/* A switch that fails has told the user why. */}
        <Select
          value={game.id}
          options={GAME_OPTIONS}
          onChange={(id) => switchGame(id).catch(() => undefined)}
        />
      </Field>
      {game.transport.kind !== "gt7Heartbeat" && <Hint>{setup}</Hint>}
      <SettingToggle setting="gameAuto" label="game.auto" tip="game.autoTip" />
    </>
  );
}

/** Starts the demo, or ends the demo or replay that is playing. */
function DemoButton({ game }: { game: Game }) {
  const t = useT();
  const demo = useIsRunning("demo");
  const replay = useIsRunning("replay");
  return demo || replay ? (
    <Button icon="Square" onClick={() => engineCommand({ type: "disconnect" })}>
      {t(replay ? "conn.replayStop" : "conn.demoStop")}
    </Button>
  ) : (
    <Button
      icon="FlaskConical"
      tip={t("conn.demoTip")}
      onClick={() => engineCommand({ type: "startDemo", game: game.id })}
    >
      {t("conn.demo")}
    </Button>
  );
}

function StatusLine() {
  const t = useT();
  const message = useLive("status", (status) => statusMessage(t, status));
  return (
    <div className="conn-status">
      <StatusBadge />
      <span role="status">{message}</span>
    </div>
  );
}

/** Where the user chooses the game and connects to it. `compact` leaves out options and details. */
export function ConnectionPanel({ compact }: { compact?: boolean }) {
  const t = useT();
  const game = useCurrentGame();
  const following = useFollowing((link) => link.following);
  if (following) {
    return <FollowingNote />;
  }
  const playStation = game.transport.kind === "gt7Heartbeat";
  return (
    <div className="conn-panel stack">
      <GameChoice game={game} />
      {playStation ? (
        <PlayStationControls game={game} />
      ) : (
        <GameControls key={game.id} game={game} />
      )}
      <div className="row">
        <DemoButton game={game} />
      </div>
      <StatusLine />
      {!compact && (
        <>
          <SettingToggle setting="autoConnect" label="conn.autoConnect" tip="conn.autoConnectTip" />
          <MoreOptions label={t("conn.details")}>
            <DiagnosticsGrid />
            <Hint>{t(playStation ? firewallHint() : "game.privacy")}</Hint>
          </MoreOptions>
        </>
      )}
    </div>
  );
}
