import { DASHBOARD_SCREENS } from "@/state/navigation";
import type { Settings } from "@/settings/document";

const MIN_SWIPE_PX = 60;
const MIN_SWIPE_FLATNESS = 1.5;
const MAX_SWIPE_MS = 700;
/** A swipe from the very edge belongs to the system, as "back". */
const EDGE_PX = 24;

export type Touch = Pick<PointerEvent, "clientX" | "clientY" | "timeStamp">;

export function screenAfter(screen: number, step: number): number {
  return (screen + step + DASHBOARD_SCREENS) % DASHBOARD_SCREENS;
}

/** 1 for a swipe to the next screen, −1 to the previous one, 0 for anything else. */
export function swipeStep(from: Touch, to: Touch, windowWidth: number): number {
  const dx = to.clientX - from.clientX;
  const dy = to.clientY - from.clientY;
  const isSwipe =
    from.clientX >= EDGE_PX &&
    from.clientX <= windowWidth - EDGE_PX &&
    Math.abs(dx) > Math.max(MIN_SWIPE_PX, MIN_SWIPE_FLATNESS * Math.abs(dy)) &&
    to.timeStamp - from.timeStamp < MAX_SWIPE_MS;
  return isSwipe ? -Math.sign(dx) : 0;
}

/** The screen that a key leads to, or null when it is not one of the viewer's. */
export function screenForKey(
  key: string,
  screen: number,
  shortcuts: Settings["shortcuts"],
): number | null {
  const matches = (shortcut: string) => shortcut.toLowerCase() === key.toLowerCase();
  const chosen = shortcuts.screens.slice(0, DASHBOARD_SCREENS).findIndex(matches);
  if (chosen >= 0) {
    return chosen;
  }
  if (matches(shortcuts.next)) {
    return screenAfter(screen, 1);
  }
  return matches(shortcuts.prev) ? screenAfter(screen, -1) : null;
}
