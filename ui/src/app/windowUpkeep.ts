import { errorText } from "@/base/errors";
import { onEvent } from "@/bridge/events";
import { log } from "@/bridge/log";
import { reloadSyncedDocument, switchGame } from "@/dashboard/document/loading";
import { ownPanePage } from "@/platform/paneMarker";
import { loadSettings } from "@/settings/saving";
import { setSettings, useSettings } from "@/settings/store";
import { isFollowing } from "@/state/following";
import { useNavigation } from "@/state/navigation";
import { isGameId } from "@/telemetry/games";

export function logUncaughtErrors(): void {
  window.addEventListener("error", ({ message, filename, lineno }) => {
    log("error", `ui: ${message} @ ${filename}:${lineno}`);
  });
  window.addEventListener("unhandledrejection", ({ reason }) => {
    log("warn", `ui: unhandled rejection ${errorText(reason)}`);
  });
}

async function adoptSavedSettings(): Promise<void> {
  // An engineer is shown the driver's game, whichever their own settings name.
  if ((await loadSettings()) && !isFollowing()) {
    await switchGame(useSettings.getState().game);
  }
}

/** Takes over the settings and dashboards that another window, or a driver's engineer, saved. */
export function followOtherWindows(): void {
  // A dashboard that fails to load has told the user itself.
  onEvent("synced", ({ what, game }) => {
    const adopting =
      what === "settings" ? adoptSavedSettings() : reloadSyncedDocument(game ?? "gt7");
    adopting.catch(() => undefined);
  });
  // The main window tells the user of an engineer's save; a pane only must not keep the old one.
  onEvent("remoteDocument", ({ game }) => {
    if (ownPanePage() && isGameId(game)) {
      reloadSyncedDocument(game).catch(() => undefined);
    }
  });
}

export function rememberLastScreen(): void {
  useNavigation.subscribe(({ screen }, before) => {
    if (screen !== before.screen && screen !== useSettings.getState().lastScreen) {
      setSettings({ lastScreen: screen });
    }
  });
}
