import { useEffect, useState } from "react";
import { currentBridge, tryRequest } from "@/bridge/bridge";
import { Button } from "@/controls";
import { GAME_OVERLAY_SCREEN, STREAM_OVERLAY_SCREEN } from "@/dashboard/document/types";
import { streamAddress } from "@/features/settings/overlayAddresses";
import { useT } from "@/i18n";
import { copyText } from "@/platform/clipboard";
import { isPhone } from "@/platform/device";
import { useSettings } from "@/settings/store";
import { setPage, useNavigation } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { useGameOverlayState } from "./useGameOverlayState";
import "./OverlayBars.css";

function GameOverlayBar() {
  const t = useT();
  const inShell = currentBridge().native && !isPhone();
  const { overlayToggle: toggle, overlayEdit: edit } = useSettings(
    (settings) => settings.shortcuts,
  );
  const { shown, editing } = useGameOverlayState(inShell);
  const show = (wanted: boolean) => {
    void tryRequest("overlay_show", { shown: wanted });
    if (wanted) {
      toast(t("overlay.bar.applied", { key: toggle }));
    }
  };
  return (
    <div className="overlay-bar row" role="region" aria-label={t("overlay.bar.game")}>
      <strong>{t("overlay.bar.game")}</strong>
      <span>
        {inShell ? t("overlay.game.hint", { toggle, edit }) : t("overlay.bar.computerOnly")}
      </span>
      {inShell && (
        <>
          {shown ? (
            <Button icon="EyeOff" onClick={() => show(false)}>
              {t("overlay.bar.off")}
            </Button>
          ) : (
            <Button variant="primary" icon="Layers" onClick={() => show(true)}>
              {t("overlay.bar.apply")}
            </Button>
          )}
          <Button
            icon="Move"
            onClick={() => void tryRequest("overlay_edit", { editing: !editing })}
          >
            {editing ? t("overlay.edit.done") : t("overlay.bar.edit")}
          </Button>
        </>
      )}
    </div>
  );
}

function StreamOverlayBar() {
  const t = useT();
  const enabled = useSettings((settings) => settings.overlay.enabled);
  const [port, setPort] = useState<number | null>(null);
  useEffect(() => {
    setPort(null);
    if (!enabled || currentBridge().kind === "none") {
      return;
    }
    let current = true;
    void tryRequest("overlay_status").then((status) => current && setPort(status?.port ?? null));
    return () => {
      current = false;
    };
  }, [enabled]);
  return (
    <div className="overlay-bar row" role="region" aria-label={t("overlay.bar.stream")}>
      <strong>{t("overlay.bar.stream")}</strong>
      <span>{enabled ? t("overlay.bar.streamOn") : t("overlay.bar.streamOff")}</span>
      {port !== null ? (
        <Button
          variant="primary"
          icon="Copy"
          onClick={() => void copyText(streamAddress(port, STREAM_OVERLAY_SCREEN))}
        >
          {t("overlay.bar.copy")}
        </Button>
      ) : (
        <Button icon="Settings" onClick={() => setPage("settings")}>
          {t("overlay.bar.openSettings")}
        </Button>
      )}
    </div>
  );
}

/** In the editor, over the two overlay screens: how each reaches the game or the stream. */
export function OverlayBars() {
  const screen = useNavigation((navigation) => navigation.screen);
  if (screen === GAME_OVERLAY_SCREEN) {
    return <GameOverlayBar />;
  }
  return screen === STREAM_OVERLAY_SCREEN ? <StreamOverlayBar /> : null;
}
