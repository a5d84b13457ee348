/** A stored lap made ready for replay: every channel indexed by the lap's time and distance. */
import { clamp } from "@/base/numbers";
import type { LapTrace } from "@/bridge/methods/laps";
import type { Point } from "@/trackmap/geometry";

export const PHASE_COAST = 0;
export const PHASE_THROTTLE = 1;
export const PHASE_BRAKE = 2;
export const PHASE_UNKNOWN = 255;

/** Pedal travel, in per cent, from which a point counts as braking or on the throttle. */
export const BRAKE_FROM_PCT = 3;
export const THROTTLE_FROM_PCT = 5;

const MIN_LENGTH_M = 1e-6;

export interface PreparedTrace {
  /** Lap time of each point, in ms, stretched so that the last point ends on the official time. */
  t: Float64Array;
  /** Metres into the lap; never decreasing. */
  d: Float64Array;
  /** Null when the game sends no position. */
  x: Float32Array | null;
  z: Float32Array | null;
  speed: Float32Array;
  throttle: Float32Array;
  brake: Float32Array;
  gLat: Float32Array;
  gLong: Float32Array;
  phase: Uint8Array;
  /** Every channel with at least one value, by its id. */
  channels: ReadonlyMap<string, Float32Array>;
  len: number;
  timeMs: number;
}

/** A place between two points: the earlier one's index and how far on towards the next. */
export interface Located {
  index: number;
  factor: number;
}

const finite = (value: number | null | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value);

function phaseOf(throttle: number, brake: number): number {
  if (!Number.isFinite(throttle) && !Number.isFinite(brake)) {
    return PHASE_UNKNOWN;
  }
  if (brake >= BRAKE_FROM_PCT) {
    return PHASE_BRAKE;
  }
  return throttle >= THROTTLE_FROM_PCT ? PHASE_THROTTLE : PHASE_COAST;
}

/** Null when fewer than two points have both a time and a distance. */
export function prepareTrace(trace: LapTrace | null, lapTimeMs: number): PreparedTrace | null {
  const distances = trace?.channels["lap.distance"];
  if (!trace || !distances) {
    return null;
  }
  const kept: number[] = [];
  trace.t.forEach((time, index) => {
    if (finite(time) && finite(distances[index])) {
      kept.push(index);
    }
  });
  if (kept.length < 2) {
    return null;
  }
  const lastTime = trace.t[kept[kept.length - 1] ?? 0] ?? 0;
  const stretch = lapTimeMs > 0 && lastTime > 0 ? lapTimeMs / lastTime : 1;
  const t = Float64Array.from(kept, (index) => (trace.t[index] as number) * stretch);
  const d = new Float64Array(kept.length);
  let reached = -Infinity;
  kept.forEach((index, at) => {
    reached = Math.max(reached, distances[index] as number);
    d[at] = reached;
  });
  // A long lap has tens of thousands of points in each of dozens of channels: one plain pass each.
  const everyPoint = kept.length === trace.t.length;
  const column = (values: readonly (number | null)[] | undefined) => {
    const column = new Float32Array(kept.length);
    let known = false;
    for (let at = 0; values && at < kept.length; at++) {
      const value = values[everyPoint ? at : (kept[at] ?? 0)];
      if (typeof value === "number" && value - value === 0) {
        column[at] = value;
        known = true;
      } else {
        column[at] = NaN;
      }
    }
    return known ? column : null;
  };
  const channels = new Map<string, Float32Array>();
  for (const [id, values] of Object.entries(trace.channels)) {
    const prepared = column(values);
    if (prepared) {
      channels.set(id, prepared);
    }
  }
  const filled = (id: string) => channels.get(id) ?? new Float32Array(kept.length).fill(NaN);
  const hasPositions = channels.has("motion.position.x") && channels.has("motion.position.z");
  const throttle = filled("inputs.throttle");
  const brake = filled("inputs.brake");
  return {
    t,
    d,
    x: hasPositions ? filled("motion.position.x") : null,
    z: hasPositions ? filled("motion.position.z") : null,
    speed: filled("vehicle.speed"),
    throttle,
    brake,
    gLat: filled("motion.gLateral"),
    gLong: filled("motion.gLongitudinal"),
    phase: Uint8Array.from(throttle, (value, index) => phaseOf(value, brake[index] ?? NaN)),
    channels,
    len: Math.max(MIN_LENGTH_M, d.at(-1) ?? 0),
    timeMs: lapTimeMs > 0 ? lapTimeMs : (t.at(-1) ?? 0),
  };
}

/** Where `value` falls in a non-decreasing list. */
export function locate(sorted: ArrayLike<number>, value: number): Located {
  const last = sorted.length - 1;
  if (!(value > (sorted[0] ?? NaN))) {
    return { index: 0, factor: 0 };
  }
  if (value >= (sorted[last] ?? NaN)) {
    return { index: Math.max(0, last - 1), factor: last > 0 ? 1 : 0 };
  }
  let [low, high] = [0, last];
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if ((sorted[middle] ?? NaN) <= value) {
      low = middle;
    } else {
      high = middle;
    }
  }
  const span = (sorted[low + 1] ?? NaN) - (sorted[low] ?? NaN);
  return { index: low, factor: span > 0 ? (value - (sorted[low] ?? NaN)) / span : 0 };
}

/** Between the two values when both are known, else whichever is; NaN without either. */
export function valueAt(values: ArrayLike<number>, { index, factor }: Located): number {
  const from = values[index] ?? NaN;
  const to = values[index + 1] ?? NaN;
  if (Number.isFinite(from) && Number.isFinite(to)) {
    return from + (to - from) * factor;
  }
  return Number.isFinite(from) ? from : to;
}

export function locateFraction(trace: PreparedTrace, fraction: number): Located {
  return locate(trace.d, clamp(fraction, 0, 1) * trace.len);
}

export function locateTime(trace: PreparedTrace, timeMs: number): Located {
  return locate(trace.t, clamp(timeMs, 0, trace.t.at(-1) ?? 0));
}

export function fractionAtTime(trace: PreparedTrace, timeMs: number): number {
  return valueAt(trace.d, locateTime(trace, timeMs)) / trace.len;
}

export function timeAtFraction(trace: PreparedTrace, fraction: number): number {
  return valueAt(trace.t, locateFraction(trace, fraction));
}

export function positionAt(trace: PreparedTrace, at: Located): Point | null {
  if (!trace.x || !trace.z) {
    return null;
  }
  const point: Point = [valueAt(trace.x, at), valueAt(trace.z, at)];
  return point.every(Number.isFinite) ? point : null;
}

export type Sync = "time" | "distance";

/** The replay at one moment. */
export interface Head {
  fa: number;
  fb: number;
  atA: Located;
  atB: Located;
  /** Each lap's own clock. */
  tA: number;
  tB: number;
  posA: Point | null;
  posB: Point | null;
  /** A's time minus B's at A's place: positive while A is behind. */
  gap: number;
}

/** The end of the replay: in real time the slower lap's, else lap A's. */
export function replayEndMs(a: PreparedTrace, b: PreparedTrace | null, sync: Sync): number {
  return b && sync === "time" ? Math.max(a.timeMs, b.timeMs) : a.timeMs;
}

/** Where both laps are at `clockMs` of lap A. Without B, B is A. */
export function headAt(a: PreparedTrace, b: PreparedTrace | null, sync: Sync, clockMs: number) {
  const other = b ?? a;
  const fa = fractionAtTime(a, clockMs);
  const fb = b && sync === "time" ? fractionAtTime(other, clockMs) : fa;
  const atA = locateFraction(a, fa);
  const atB = locateFraction(other, fb);
  const head: Head = {
    fa,
    fb,
    atA,
    atB,
    tA: Math.min(clockMs, a.timeMs),
    tB: b && sync === "time" ? Math.min(clockMs, other.timeMs) : timeAtFraction(other, fa),
    posA: positionAt(a, atA),
    posB: positionAt(other, atB),
    gap: timeAtFraction(a, fa) - timeAtFraction(other, fa),
  };
  return head;
}

/** Each point's place on the map, for fitting the view; null without positions. */
export function pointsOf(trace: PreparedTrace, every = 1): Point[] {
  const { x, z } = trace;
  const points: Point[] = [];
  if (x && z) {
    for (let index = 0; index < x.length; index += every) {
      if (Number.isFinite(x[index]) && Number.isFinite(z[index])) {
        points.push([x[index] ?? NaN, z[index] ?? NaN]);
      }
    }
  }
  return points;
}
