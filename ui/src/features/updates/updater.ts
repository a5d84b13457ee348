/** The page's side of the self-updater: when to ask, and what to show of the answer. */
import { create } from "zustand";
import { errorText } from "@/base/errors";
import { currentBridge, request } from "@/bridge/bridge";
import { onEvent } from "@/bridge/events";
import { log } from "@/bridge/log";
import type { UpdateSnapshot } from "@/bridge/methods/updater";
import { currentPlatform } from "@/platform/device";
import { ownPanePage } from "@/platform/paneMarker";

const LAUNCH_CHECK_AFTER_MS = 30_000;
const CHECK_EVERY_MS = 6 * 60 * 60 * 1000;

export interface Updates {
  snapshot: UpdateSnapshot | null;
  dismissedVersion: string | null;
  /** The user started the last operation, and so wants to hear if it failed. */
  showError: boolean;
  bannerErrorDismissed: boolean;
}

export const useUpdates = create<Updates>(() => ({
  snapshot: null,
  dismissedVersion: null,
  showError: false,
  bannerErrorDismissed: false,
}));

let running = false;

const latest = () => useUpdates.getState().snapshot;

export function updatesSupported(): boolean {
  const onComputer = ["windows", "macos", "linux"].includes(currentPlatform());
  return currentBridge().native && onComputer && ownPanePage() === null;
}

/** The update cannot be turned back any more, and the window is locked. */
export function isModal(snapshot: UpdateSnapshot | null): boolean {
  return (
    snapshot !== null &&
    (snapshot.restartRequired || snapshot.phase === "preparing" || snapshot.phase === "installing")
  );
}

export function isBusy(snapshot: UpdateSnapshot | null): boolean {
  return isModal(snapshot) || snapshot?.phase === "checking" || snapshot?.phase === "downloading";
}

export function wantsPrompt({
  snapshot,
  dismissedVersion,
  showError,
  bannerErrorDismissed,
}: Updates): boolean {
  if (!snapshot || snapshot.phase === "unsupported" || snapshot.unsupportedReason) {
    return false;
  }
  const failed = showError && snapshot.error !== null && !bannerErrorDismissed;
  const offered = snapshot.available !== null && snapshot.available.version !== dismissedVersion;
  return isModal(snapshot) || snapshot.phase === "downloading" || failed || offered;
}

/** Same major and minor number, higher patch number. */
export function isPatchOf(current: string, offered: string): boolean {
  const [from, to] = [current, offered].map((version) =>
    version
      .trim()
      .match(/^v?(\d+)\.(\d+)\.(\d+)$/)
      ?.map(Number),
  );
  return (
    from !== undefined &&
    to !== undefined &&
    from[1] === to[1] &&
    from[2] === to[2] &&
    Number(to[3]) > Number(from[3])
  );
}

function applySnapshot(snapshot: UpdateSnapshot): void {
  useUpdates.setState({ snapshot });
  if (snapshot.error) {
    log("warn", `updater ${snapshot.error.code}: ${snapshot.error.detail}`);
  }
}

/** A snapshot that was pushed while the request ran is newer than its reply. */
async function ask(method: "updater_status" | "updater_check" | "updater_apply"): Promise<void> {
  const before = latest();
  const reply = await request(method);
  if (latest() === before) {
    applySnapshot(reply);
  }
}

function networkFailure(before: UpdateSnapshot | null, detail: string): UpdateSnapshot {
  return {
    phase: "error",
    currentVersion: before?.currentVersion ?? "",
    available: before?.available ?? null,
    downloadedBytes: 0,
    totalBytes: null,
    blocker: null,
    unsupportedReason: null,
    restartRequired: false,
    error: { code: "network", detail },
  };
}

async function run(
  method: "updater_check" | "updater_apply",
  { showError }: { showError: boolean },
): Promise<void> {
  const before = latest();
  const nothingToApply = method === "updater_apply" && !before?.available;
  if (
    !updatesSupported() ||
    running ||
    before?.unsupportedReason ||
    isBusy(before) ||
    nothingToApply
  ) {
    return;
  }
  running = true;
  useUpdates.setState({ showError, bannerErrorDismissed: false });
  try {
    await ask(method);
  } catch (error) {
    log("warn", `updater: ${errorText(error)}`);
    if (showError && latest() === before) {
      applySnapshot(networkFailure(before, errorText(error)));
    }
  } finally {
    running = false;
  }
}

export const checkForUpdate = () => run("updater_check", { showError: true });
export const applyUpdate = () => run("updater_apply", { showError: true });

const checkQuietly = () => run("updater_check", { showError: false });

export async function restartForUpdate(): Promise<void> {
  if (updatesSupported() && latest()?.restartRequired && !running) {
    await request("updater_restart").catch((error) =>
      log("warn", `updater restart: ${errorText(error)}`),
    );
  }
}

export function dismissAvailable(): void {
  useUpdates.setState({
    dismissedVersion: latest()?.available?.version ?? null,
    bannerErrorDismissed: true,
  });
}

/** A fix installs by itself at launch; a new version is only offered. */
async function checkAtLaunch(): Promise<void> {
  await checkQuietly();
  const snapshot = latest();
  const offered =
    snapshot?.phase === "available" && !snapshot.blocker && snapshot.available?.version;
  if (offered && isPatchOf(snapshot.currentVersion, offered)) {
    log("info", `updater: installing fix ${offered} at launch`);
    await run("updater_apply", { showError: false });
  }
}

/** Returns how to stop. */
export function startUpdater(): () => void {
  if (!updatesSupported()) {
    return () => undefined;
  }
  const stopListening = onEvent("update", applySnapshot);
  ask("updater_status").catch((error) => log("warn", `updater status: ${errorText(error)}`));
  let checks: ReturnType<typeof setInterval> | undefined;
  const launch = setTimeout(() => {
    void checkAtLaunch();
    checks = setInterval(checkQuietly, CHECK_EVERY_MS);
  }, LAUNCH_CHECK_AFTER_MS);
  return () => {
    stopListening();
    clearTimeout(launch);
    clearInterval(checks);
  };
}
