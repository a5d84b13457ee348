import type { LapSelection } from "@/bridge/methods/laps";
import type { StoredSession } from "@/bridge/methods/sessions";
import { sameContext } from "../../laps/picks";

export const MAX_SLOTS = 4;
export const MAX_CHANNELS = 6;
export const DEFAULT_CHANNELS = [
  "vehicle.speed",
  "inputs.throttle",
  "inputs.brake",
  "transmission.gear",
];

export type Slot = { session: StoredSession; selection: LapSelection | null } | null;

const selectionKey = (selection: LapSelection) => `${selection.sessionId}|${selection.lapId}`;

/** Two slots that hold the same lap. */
export function hasRepeat(slots: readonly Slot[]): boolean {
  const keys = slots.flatMap((slot) => (slot?.selection ? [selectionKey(slot.selection)] : []));
  return new Set(keys).size !== keys.length;
}

/** A new session for A: the other slots stay only where their session matches it. */
export function withSessionA(slots: readonly Slot[], session: StoredSession): Slot[] {
  return slots.map((slot, index) => {
    if (index === 0) {
      return { session, selection: null };
    }
    return slot && sameContext(session, slot.session) ? slot : null;
  });
}

export function readyToLoad(slots: readonly Slot[]): boolean {
  return slots.every((slot) => slot?.selection) && !hasRepeat(slots);
}
