/** What a stored session's stints tell the strategy planner: pace, fuel use and pit-stop time. */
import type { SessionStints, Stint, StintLap } from "@/bridge/methods/sessions";

/** What the planner reads of `session_stints`. */
export interface PlannerStints extends Pick<
  SessionStints,
  "fuelUnit" | "truncated" | "traceLimited"
> {
  stints: PlannerStint[];
}

export interface PlannerStint extends Pick<Stint, "boundary"> {
  laps: PlannerLap[];
}

export type PlannerLap = Pick<StintLap, "timeMs" | "excluded" | "inPit" | "fuelUsed">;

export interface Baseline {
  paceLaps: number;
  fuelSamples: number;
  lapMs: number | null;
  perLap: number | null;
  unknownPitLaps: number;
  /** The median of the measured stops, and how many there were. */
  pitLoss: { seconds: number; stops: number } | null;
}

const MIN_SAMPLES = 3;
const OUTLIER_SHARE = 0.07;
const MIN_LAP_MS = 1000;
const MAX_LAP_MS = 3600000;
const MIN_FUEL = 0.001;
const MAX_FUEL = 10000;
const MIN_PIT_S = 3;
const MAX_PIT_S = 300;
const MAX_PIT_LANE_LAPS = 2;

const isLapTime = (timeMs: number | null): timeMs is number =>
  timeMs !== null && timeMs >= MIN_LAP_MS && timeMs <= MAX_LAP_MS;
const mean = (values: number[]) => values.reduce((sum, value) => sum + value, 0) / values.length;
const toTenth = (value: number) => Math.round(value * 10) / 10;

/** The times within 7 % of the median (the middle element, the upper one of an even count). */
export function withoutOutliers(timesMs: readonly number[]): number[] {
  const sorted = [...timesMs].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)] ?? 0;
  return timesMs.filter((timeMs) => Math.abs(timeMs - median) <= median * OUTLIER_SHARE);
}

function trueMedian(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const upper = sorted[middle] ?? NaN;
  return sorted.length % 2 === 1 ? upper : (upper + (sorted[middle - 1] ?? NaN)) / 2;
}

/** The pit-lane laps that close a stint, counted back from its last lap. */
function pitLaneLaps(stint: PlannerStint): PlannerLap[] {
  const laps: PlannerLap[] = [];
  for (
    let index = stint.laps.length - 1;
    index >= 0 && stint.laps[index]?.inPit === true;
    index--
  ) {
    laps.unshift(stint.laps[index] as PlannerLap);
  }
  return laps;
}

function measurePitLoss(stints: readonly PlannerStint[], counted: readonly PlannerLap[]) {
  const times = counted.map((lap) => lap.timeMs).filter(isLapTime);
  if (times.length === 0) {
    return null;
  }
  const medianMs = trueMedian(times);
  const losses: number[] = [];
  stints.forEach((stint, index) => {
    const before = stints[index - 1];
    if (!before || stint.boundary !== "pit") {
      return;
    }
    const lane = pitLaneLaps(before);
    const laneTimes = lane.map((lap) => lap.timeMs).filter(isLapTime);
    if (lane.length < 1 || lane.length > MAX_PIT_LANE_LAPS || laneTimes.length < lane.length) {
      return;
    }
    const summed = laneTimes.reduce((sum, timeMs) => sum + timeMs, 0);
    const lossS = (summed - lane.length * medianMs) / 1000;
    if (lossS >= MIN_PIT_S && lossS <= MAX_PIT_S) {
      losses.push(toTenth(lossS));
    }
  });
  return losses.length > 0 ? { seconds: toTenth(trueMedian(losses)), stops: losses.length } : null;
}

export function readBaseline(source: PlannerStints): Baseline {
  const counted = source.stints.flatMap((stint) => stint.laps).filter((lap) => !lap.excluded);
  const pace = withoutOutliers(counted.map((lap) => lap.timeMs).filter(isLapTime));
  const fuel = counted
    .map((lap) => lap.fuelUsed)
    .filter((used): used is number => used !== null && used >= MIN_FUEL && used <= MAX_FUEL);
  return {
    paceLaps: pace.length,
    fuelSamples: fuel.length,
    lapMs: pace.length >= MIN_SAMPLES ? mean(pace) : null,
    perLap: fuel.length >= MIN_SAMPLES && source.fuelUnit !== null ? mean(fuel) : null,
    unknownPitLaps: counted.filter((lap) => lap.inPit === null).length,
    pitLoss: measurePitLoss(source.stints, counted),
  };
}

/** Where a track's pit-stop times are remembered; null when the session names no track. */
export function pitLaneKey(session: {
  gameId?: string | null;
  trackKey?: string | null;
  trackName?: string | null;
}): string | null {
  const track = (session.trackKey?.trim() || session.trackName?.trim()) ?? "";
  return track ? `${session.gameId || "?"}:${track}` : null;
}
