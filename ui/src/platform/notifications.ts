import { currentBridge, tryRequest } from "@/bridge/bridge";
import type { NotificationKind } from "@/settings/document";
import { useSettings } from "@/settings/store";

const MIN_SPACING_MS = 20_000;

const lastSentAt = new Map<string, number>();

/** A desktop notification, only while the window is in the background. Returns whether it went. */
export function notify(kind: NotificationKind, title: string, body = ""): boolean {
  const { enabled, kinds } = useSettings.getState().notify;
  if (!enabled || !kinds[kind] || !document.hidden || !currentBridge().native) {
    return false;
  }
  // Each new message from the engineer matters; of anything else one is enough for a while.
  const key = `${kind}|${kind === "engineerMessage" ? body : ""}`;
  const now = performance.now();
  if (now - (lastSentAt.get(key) ?? -Infinity) < MIN_SPACING_MS) {
    return false;
  }
  lastSentAt.set(key, now);
  void tryRequest("notify", { title, body });
  return true;
}

export async function notificationPermission(): Promise<boolean> {
  return currentBridge().native && (await tryRequest("notify_permission", { ask: true })) === true;
}
