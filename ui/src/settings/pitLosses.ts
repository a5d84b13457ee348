/** The time a pit stop costs, remembered per car and track. */
import { isRecord } from "@/base/json";
import { isFiniteNumber, roundTo } from "@/base/numbers";

export interface ManualPitLoss {
  /** Names the car and the track. */
  key: string;
  trackName: string;
  seconds: number;
  at: number;
}

export interface MeasuredPitLoss extends ManualPitLoss {
  stops: number;
  /** The sessions already counted. */
  sessions: string[];
}

type PitLane = Pick<ManualPitLoss, "key" | "trackName">;

const MAX_ENTRIES = 400;
const MAX_SESSIONS = 30;
const MAX_KEY_LENGTH = 240;
const MAX_NAME_LENGTH = 160;
const MAX_SECONDS = 600;

function isPitLoss(seconds: unknown): seconds is number {
  return isFiniteNumber(seconds) && seconds > 0 && seconds <= MAX_SECONDS;
}

function readEntry({ key, trackName, seconds, at }: Record<string, unknown>): ManualPitLoss | null {
  const named = typeof key === "string" && key.length > 0 && key.length <= MAX_KEY_LENGTH;
  if (!named || typeof trackName !== "string" || !isPitLoss(seconds) || !isFiniteNumber(at)) {
    return null;
  }
  return { key, trackName: trackName.slice(0, MAX_NAME_LENGTH), seconds, at };
}

function readMeasuredEntry(stored: Record<string, unknown>): MeasuredPitLoss | null {
  const entry = readEntry(stored);
  const { stops, sessions } = stored;
  const counted = isFiniteNumber(stops) && Number.isInteger(stops) && stops > 0;
  if (!entry || !counted || !Array.isArray(sessions)) {
    return null;
  }
  const ids = sessions.filter((id) => typeof id === "string");
  return { ...entry, stops, sessions: ids.slice(-MAX_SESSIONS) };
}

export function readManualPitLosses(stored: readonly unknown[]): ManualPitLoss[] {
  return stored
    .filter(isRecord)
    .flatMap((entry) => readEntry(entry) ?? [])
    .slice(-MAX_ENTRIES);
}

export function readMeasuredPitLosses(stored: readonly unknown[]): MeasuredPitLoss[] {
  return stored
    .filter(isRecord)
    .flatMap((entry) => readMeasuredEntry(entry) ?? [])
    .slice(-MAX_ENTRIES);
}

function newEntry({ key, trackName }: PitLane, seconds: number): ManualPitLoss {
  return {
    key,
    trackName: trackName.slice(0, MAX_NAME_LENGTH),
    seconds: roundTo(seconds, 1),
    at: Date.now(),
  };
}

function withNewest<Entry extends ManualPitLoss>(list: Entry[], entry: Entry): Entry[] {
  return [...list.filter(({ key }) => key !== entry.key), entry].slice(-MAX_ENTRIES);
}

/** Null removes the entry. Returns `list` itself when nothing changes. */
export function withManualPitLoss(
  list: ManualPitLoss[],
  lane: PitLane,
  seconds: number | null,
): ManualPitLoss[] {
  if (seconds === null) {
    const others = list.filter(({ key }) => key !== lane.key);
    return others.length < list.length ? others : list;
  }
  return isPitLoss(seconds) ? withNewest(list, newEntry(lane, seconds)) : list;
}

/** Averages a session's stops in, once. Returns `list` itself when nothing changes. */
export function withMeasuredPitLoss(
  list: MeasuredPitLoss[],
  lane: PitLane,
  measured: { sessionId: string; seconds: number; stops: number },
): MeasuredPitLoss[] {
  const known = list.find(({ key }) => key === lane.key) ?? {
    seconds: 0,
    stops: 0,
    sessions: [] as string[],
  };
  const usable = lane.key !== "" && measured.seconds > 0 && measured.stops > 0;
  if (!usable || known.sessions.includes(measured.sessionId)) {
    return list;
  }
  const stops = known.stops + measured.stops;
  const seconds = (known.seconds * known.stops + measured.seconds * measured.stops) / stops;
  const sessions = [...known.sessions, measured.sessionId].slice(-MAX_SESSIONS);
  return withNewest(list, { ...newEntry(lane, seconds), stops, sessions });
}
