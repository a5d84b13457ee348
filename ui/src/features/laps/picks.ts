/** Choosing stored laps, and telling which of them can be compared. */
import type { SessionContext } from "@/bridge/methods/sessions";
import type { LapPick } from "@/bridge/methods/laps";
import type { LapSummary } from "@/telemetry/records";

const LAP_NOT_CHOSEN = -1;
const SAME_TIME_MS = 0.5;

type LapIdentity = Omit<LapPick, "sessionId">;
type Combination = Pick<SessionContext, "gameId" | "carKey" | "trackKey">;

/** A session whose lap is still to be chosen. */
export function sessionPick(sessionId: string): LapPick {
  return { sessionId, lap: LAP_NOT_CHOSEN, timeMs: 0 };
}

export function pickOf(sessionId: string, { lapId, number, timeMs }: LapSummary): LapPick {
  return { sessionId, lapId, lap: number, timeMs };
}

/** The pick's own members and no others, as requests want it. */
export function barePick({ sessionId, lapId, lap, timeMs }: LapPick): LapPick {
  return { sessionId, lapId: lapId || undefined, lap, timeMs };
}

/** The pick when it names a lap, and not only a session. */
export function chosenLap(pick: LapPick | null | undefined): LapPick | null {
  return pick && pick.lap >= 0 ? pick : null;
}

/** Within one session: by id where both have one, else by number and time. */
export function isSameLap(a: LapIdentity, b: LapIdentity): boolean {
  return a.lapId && b.lapId
    ? a.lapId === b.lapId
    : a.lap === b.lap && Math.abs(a.timeMs - b.timeMs) <= SAME_TIME_MS;
}

export function isSamePick(a: LapPick, b: LapPick): boolean {
  return a.sessionId === b.sessionId && isSameLap(a, b);
}

/** A text that is equal for picks of the same lap, for keys and dependency lists. */
export function pickKey(pick: LapPick | null): string {
  return pick ? `${pick.sessionId}|${pick.lapId || `${pick.lap}|${pick.timeMs}`}` : "";
}

/** The fastest valid lap. */
export function bestLapOf(laps: readonly LapSummary[]): LapSummary | undefined {
  return laps.filter((lap) => lap.valid).sort((a, b) => a.timeMs - b.timeMs)[0];
}

export function isIdentified({ gameId, carKey, trackKey }: Combination): boolean {
  return Boolean(gameId && carKey && trackKey);
}

/** The same game, car and track, all three of them known. */
export function sameContext(a: Combination | undefined, b: Combination | undefined): boolean {
  if (!a || !b || !isIdentified(a)) {
    return false;
  }
  return a.gameId === b.gameId && a.carKey === b.carKey && a.trackKey === b.trackKey;
}
