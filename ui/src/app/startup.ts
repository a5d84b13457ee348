/** What a window does between loading and being ready. */
import { create } from "zustand";
import { errorText } from "@/base/errors";
import { connectBridge, currentBridge, engineCommand, tryRequest } from "@/bridge/bridge";
import { onPaneClose } from "@/bridge/flush";
import { log } from "@/bridge/log";
import { openDashboard } from "@/dashboard/document/loading";
import { tellChosenGame } from "@/features/connection/chosenGame";
import { connectAutomatically } from "@/features/connection/connecting";
import { takeRestoreReload, useMaintenance } from "@/features/maintenance/maintenance";
import { browserLanguage, t } from "@/i18n";
import { currentPlatform, isPhone, isTouch, onTouchChange, setPlatform } from "@/platform/device";
import { ownPanePage, type PanePage } from "@/platform/paneMarker";
import { forgetPane, openRememberedPanes, panesPossible, paneTitle } from "@/platform/panes";
import { MAX_RETENTION_DAYS, overlayStartParams } from "@/settings/document";
import { loadSettings } from "@/settings/saving";
import { setSettings, useSettings } from "@/settings/store";
import { dashboardScreen, setPage, setScreen } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { preloadPages } from "./pageViews";
import { refreshRemoteStatus } from "@/features/engineer/role";
import { EVERY_WINDOW, MAIN_WINDOW, MAIN_WINDOW_WHEN_READY } from "./services";

const STATUS_WAIT_MS = 1500;
const PRELOAD_AFTER_MS = 4000;

export const useStartup = create(() => ({ ready: false }));

async function detectPlatform(): Promise<void> {
  const asked = new URLSearchParams(location.search).get("platform");
  setPlatform(asked ?? (currentBridge().native ? (await tryRequest("app_info"))?.platform : null));

  const root = document.documentElement;
  root.dataset.platform = currentPlatform();
  root.classList.toggle("is-mobile", isPhone());
  const markTouch = () => root.classList.toggle("is-touch", isTouch());
  markTouch();
  onTouchChange(markTouch);
}

function firstStatus(): Promise<EngineStatus | null> {
  return new Promise((resolve) => {
    const finish = () => {
      unsubscribe();
      clearTimeout(timer);
      resolve(live.status);
    };
    const unsubscribe = live.subscribe("status", finish);
    const timer = setTimeout(finish, live.status ? 0 : STATUS_WAIT_MS);
  });
}

/** The native side reads anything but whole days as 30, and would delete what the user meant to keep. */
function isRetention(days: number): boolean {
  return Number.isInteger(days) && days >= 1 && days <= MAX_RETENTION_DAYS;
}

/** Right after a restore nothing is deleted and nothing connects: the user is looking at what came back. */
async function primeEngine(afterRestore: boolean): Promise<void> {
  const { engine, autoRecord, retentionDays, autoConnect, wizardDone, game } =
    useSettings.getState();
  await engineCommand({ type: "setSettings", settings: engine });
  await engineCommand({ type: "setAutoRecord", enabled: autoRecord });
  await tellChosenGame(game);
  if (!afterRestore && isRetention(retentionDays)) {
    await tryRequest("apply_retention", { days: retentionDays });
  }
  await engineCommand({ type: "requestSnapshot" });
  const idle = ((await firstStatus())?.source ?? "none") === "none";
  if (idle && !afterRestore && autoConnect && wizardDone) {
    await connectAutomatically();
  }
  await engineCommand({ type: "requestSnapshot" });
}

export async function openMainWindow(afterRestore: boolean): Promise<void> {
  const { overlay, game, defaultScreen, lastScreen, pitwall } = useSettings.getState();
  const connected = currentBridge().kind !== "none";
  const overlayStarted =
    overlay.enabled && connected && !isPhone()
      ? tryRequest("overlay_start", overlayStartParams(overlay))
      : undefined;
  // Unreadable dashboards have been reported; the laps must be recorded all the same.
  await Promise.all([overlayStarted, openDashboard(game).catch(() => undefined)]);
  setScreen(dashboardScreen(defaultScreen >= 0 ? defaultScreen : lastScreen));
  if (connected) {
    await primeEngine(afterRestore);
  }
  if (pitwall.reopen && panesPossible()) {
    await openRememberedPanes();
  }
}

async function openPaneWindow(page: PanePage): Promise<void> {
  const { game, lastScreen } = useSettings.getState();
  setScreen(dashboardScreen(lastScreen));
  document.title = paneTitle(page);
  await openDashboard(game);
}

function maintenanceEnded(): Promise<void> {
  return new Promise((resolve) => {
    const unsubscribe = useMaintenance.subscribe(({ active }) => {
      if (!active) {
        unsubscribe();
        resolve();
      }
    });
  });
}

/** Reads the settings after each data operation, until one answer has come. */
function loadAfterEachMaintenance(): void {
  const stop = useMaintenance.subscribe(({ active }, before) => {
    if (before.active && !active) {
      void loadSettings().then((loaded) => loaded && stop());
    }
  });
}

/**
 * The settings are refused while a backup, restore or update runs. Start-up then waits under
 * the maintenance overlay, and goes on when that has ended. Until an answer comes, the defaults
 * show and nothing is saved over the stored document.
 */
export async function loadSettingsAtStart(): Promise<void> {
  const ended = maintenanceEnded();
  if (await loadSettings()) {
    return;
  }
  if (useMaintenance.getState().active) {
    await ended;
  }
  if (!(await loadSettings())) {
    toast(t("error.loadSettings"), "error");
    loadAfterEachMaintenance();
  }
}

/**
 * The platform, the settings and whether this app follows a driver (which decides the dashboards
 * that apply). None needs another's answer, so they are asked together: the first screen waits
 * for the slowest of them, not for each in turn behind the page's other work.
 */
export async function readWhatTheWindowNeeds(): Promise<void> {
  await Promise.all([detectPlatform(), loadSettingsAtStart(), refreshRemoteStatus()]);
}

export async function startApp(): Promise<void> {
  const pane = ownPanePage();
  const afterRestore = takeRestoreReload();
  setSettings({ language: browserLanguage() });
  [...EVERY_WINDOW, ...(pane ? [] : MAIN_WINDOW)].forEach((start) => start());
  if (pane) {
    setPage(pane);
    onPaneClose(() => forgetPane(pane));
  }
  setTimeout(preloadPages, PRELOAD_AFTER_MS);

  try {
    await connectBridge();
    await readWhatTheWindowNeeds();
    await (pane ? openPaneWindow(pane) : openMainWindow(afterRestore));
  } catch (error) {
    log("error", `ui: start-up: ${errorText(error)}`);
  }
  useStartup.setState({ ready: true });
  if (!pane) {
    MAIN_WINDOW_WHEN_READY.forEach((start) => start());
  }
}
