import { useEffect, useRef, useState } from "react";
import { request, tryRequest } from "@/bridge/bridge";
import type { OverlayServerAddress } from "@/bridge/methods/overlay";
import { useDocument } from "@/dashboard/document/store";
import { Button, Field, Heading, Hint, IconButton, Select, Slider, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { copyText } from "@/platform/clipboard";
import { isPhoneKey, overlayStartParams, type Settings } from "@/settings/document";
import { patchSettings, useSettings } from "@/settings/store";
import { dashboardScreen } from "@/state/navigation";
import { toast } from "@/state/toasts";
import {
  allWidgetAddresses,
  newPhoneKey,
  phoneAddress,
  STREAM_SCREENS,
  streamAddress,
  widgetAddresses,
} from "./overlayAddresses";
import "./OverlaySection.css";

type OverlaySettings = Settings["overlay"];

function Address({ address, label }: { address: string; label: string }) {
  return (
    <div className="overlay-address">
      <code className="mono">{address}</code>
      <IconButton icon="Copy" label={label} onClick={() => void copyText(address)} />
    </div>
  );
}

/** The stream overlay and the phone dashboard, both served by the local overlay server. */
export function OverlaySection() {
  const t = useT();
  const overlay = useSettings((settings) => settings.overlay);
  const [server, setServer] = useState<OverlayServerAddress | null>(null);
  const busy = useRef(false);
  const port = server?.port ?? null;

  useEffect(() => {
    let current = true;
    void tryRequest("overlay_status").then((status) => current && setServer(status ?? null));
    return () => {
      current = false;
    };
  }, []);

  /** One at a time: a second change while the server restarts is ignored. */
  async function change(next: OverlaySettings, run: () => Promise<OverlayServerAddress | null>) {
    if (busy.current) {
      return null;
    }
    busy.current = true;
    try {
      const answer = await run();
      setServer(answer);
      patchSettings("overlay", next);
      return answer;
    } catch {
      toast(t("overlay.failed"), "error");
      return null;
    } finally {
      busy.current = false;
    }
  }

  function setEnabled(enabled: boolean) {
    const next = { ...overlay, enabled };
    void change(next, async () =>
      enabled
        ? request("overlay_start", overlayStartParams(next))
        : (await request("overlay_stop"), null),
    );
  }

  async function restartForPhone(next: OverlaySettings) {
    const answer = await change(next, () => request("overlay_start", overlayStartParams(next)));
    if (answer && next.phone && !answer.lanIp) {
      toast(t("overlay.phone.noNetwork"), "warning");
    }
  }

  function setPhone(phone: boolean) {
    const phoneKey = phone && !isPhoneKey(overlay.phoneKey) ? newPhoneKey() : overlay.phoneKey;
    void restartForPhone({ ...overlay, phone, phoneKey });
  }

  return (
    <>
      <Hint>{t("overlay.hint")}</Hint>
      <Toggle
        label={t("overlay.enabled")}
        checked={overlay.enabled && port !== null}
        onChange={setEnabled}
      />
      {port !== null && (
        <ServerControls
          port={port}
          lanIp={server?.lanIp ?? null}
          onPhoneChange={setPhone}
          onNewLink={() => void restartForPhone({ ...overlay, phoneKey: newPhoneKey() })}
        />
      )}
    </>
  );
}

interface ServerControlsProps {
  port: number;
  lanIp: string | null;
  onPhoneChange(on: boolean): void;
  onNewLink(): void;
}

function ServerControls({ port, lanIp, onPhoneChange, onNewLink }: ServerControlsProps) {
  const t = useT();
  const overlay = useSettings((settings) => settings.overlay);
  const lastScreen = useSettings((settings) => settings.lastScreen);
  const screens = useDocument(({ doc }) => doc?.screens) ?? [];
  const screenOptions = [
    { value: -1, label: t("overlay.follow") },
    ...STREAM_SCREENS.filter((index) => screens[index]).map((index) => ({
      value: index,
      label: `${index + 1} · ${screens[index]?.name ?? ""}`,
    })),
  ];
  const widgetScreen = overlay.screen >= 0 ? overlay.screen : dashboardScreen(lastScreen);
  const screen = screens[widgetScreen];
  const widgets = screen ? widgetAddresses(screen, widgetScreen, port) : [];
  const phoneShown = overlay.phone && lanIp && isPhoneKey(overlay.phoneKey);

  return (
    <>
      <Field label={t("overlay.screen")}>
        <Select
          value={overlay.screen}
          options={screenOptions}
          onChange={(screen) => patchSettings("overlay", { screen })}
        />
      </Field>
      <Field label={t("overlay.game.opacity")}>
        <Slider
          value={overlay.gameOpacity}
          onChange={(gameOpacity) => patchSettings("overlay", { gameOpacity })}
        />
      </Field>
      <Field label={t("overlay.bgOpacity")}>
        <Slider
          value={overlay.bgOpacity}
          onChange={(bgOpacity) => patchSettings("overlay", { bgOpacity })}
        />
      </Field>
      <Address address={streamAddress(port, overlay.screen)} label={t("overlay.copy")} />
      <Hint>{t("overlay.obs")}</Hint>

      <Heading>{t("overlay.phone.title")}</Heading>
      <Hint>{t("overlay.phone.hint")}</Hint>
      <Toggle label={t("overlay.phone.enabled")} checked={overlay.phone} onChange={onPhoneChange} />
      {phoneShown && (
        <>
          <Address
            address={phoneAddress(lanIp, port, overlay.screen, overlay.phoneKey)}
            label={t("overlay.copy")}
          />
          <Hint>{t("overlay.phone.how")}</Hint>
          <Hint>{t("overlay.phone.private")}</Hint>
          <div className="row">
            <Button icon="RefreshCw" onClick={onNewLink}>
              {t("overlay.phone.newLink")}
            </Button>
          </div>
        </>
      )}

      <Heading>{t("overlay.widgets")}</Heading>
      <Hint>{t("overlay.widgetsHint")}</Hint>
      {widgets.length === 0 ? (
        <Hint>{t("overlay.noWidgets")}</Hint>
      ) : (
        <>
          <ul className="overlay-widgets">
            {widgets.map(({ id, name, size, address }) => (
              <li key={id}>
                <span className="overlay-widget-name">{name}</span>
                <span className="mono overlay-widget-size">{size}</span>
                <IconButton
                  icon="Copy"
                  label={t("overlay.copyWidget", { name })}
                  onClick={() => void copyText(address)}
                />
              </li>
            ))}
          </ul>
          <div className="row">
            <Button icon="Copy" onClick={() => void copyText(allWidgetAddresses(widgets))}>
              {t("overlay.copyAll")}
            </Button>
          </div>
          <Hint>{t("overlay.obsWidget")}</Hint>
        </>
      )}
    </>
  );
}
