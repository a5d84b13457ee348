/** The lap cut into corner windows around its braking zones, and what each lap did in them. */
import { BRAKE_FROM_PCT, THROTTLE_FROM_PCT, timeAtFraction, type PreparedTrace } from "./trace";

const BEFORE_BRAKING_M = 80;
const AFTER_BRAKING_M = 450;
const BEFORE_NEXT_M = 40;
const MIN_WINDOW_M = 120;

export interface BrakingZoneMark {
  zone: number;
  startM: number;
}

export interface Corner extends BrakingZoneMark {
  /** Fractions of lap A. */
  from: number;
  to: number;
}

export interface CornerMarks {
  brake: number | null;
  apex: number | null;
  throttle: number | null;
  /** m/s */
  minSpeed: number | null;
}

export function cornerWindows(zones: readonly BrakingZoneMark[], lengthM: number): Corner[] {
  const kept = zones
    .filter((zone) => zone.startM >= 0 && zone.startM < lengthM)
    .sort((a, b) => a.startM - b.startM);
  return kept.map((zone, index) => {
    const next = kept[index + 1];
    const from = Math.max(0, zone.startM - BEFORE_BRAKING_M);
    let to = Math.min(
      lengthM,
      zone.startM + AFTER_BRAKING_M,
      next ? next.startM - BEFORE_NEXT_M : Infinity,
    );
    if (to - from < MIN_WINDOW_M) {
      to = Math.min(lengthM, from + MIN_WINDOW_M);
    }
    return { ...zone, from: from / lengthM, to: to / lengthM };
  });
}

const marked = new WeakMap<PreparedTrace, { corner: Corner; marks: CornerMarks }>();

/** Where the lap braked, was slowest and was back on the throttle inside the window. */
export function cornerMarks(trace: PreparedTrace, corner: Corner): CornerMarks {
  const known = marked.get(trace);
  if (known?.corner === corner) {
    return known.marks;
  }
  const marks = measureCorner(trace, corner);
  marked.set(trace, { corner, marks });
  return marks;
}

function measureCorner(trace: PreparedTrace, { from, to }: Corner): CornerMarks {
  const [fromM, toM] = [from * trace.len, to * trace.len];
  const inside: number[] = [];
  for (let index = 0; index < trace.d.length; index++) {
    if ((trace.d[index] ?? NaN) >= fromM && (trace.d[index] ?? NaN) <= toM) {
      inside.push(index);
    }
  }
  const fraction = (index: number | undefined) =>
    index === undefined ? null : (trace.d[index] ?? NaN) / trace.len;
  const brakeAt = inside.find((index) => (trace.brake[index] ?? NaN) >= BRAKE_FROM_PCT);
  let apexAt: number | undefined;
  for (const index of inside) {
    const speed = trace.speed[index] ?? NaN;
    if ((brakeAt === undefined || index >= brakeAt) && Number.isFinite(speed)) {
      if (apexAt === undefined || speed < (trace.speed[apexAt] ?? NaN)) {
        apexAt = index;
      }
    }
  }
  const throttleAt =
    apexAt === undefined
      ? undefined
      : inside.find(
          (index) =>
            index >= (apexAt ?? Infinity) &&
            (trace.throttle[index] ?? NaN) >= THROTTLE_FROM_PCT &&
            !((trace.brake[index] ?? NaN) >= BRAKE_FROM_PCT),
        );
  return {
    brake: fraction(brakeAt),
    apex: fraction(apexAt),
    throttle: fraction(throttleAt),
    minSpeed: apexAt === undefined ? null : (trace.speed[apexAt] ?? NaN),
  };
}

/** A's time lost in the window against B: positive when A was slower there. */
export function cornerDelta(a: PreparedTrace, b: PreparedTrace, { from, to }: Corner): number {
  const gap = (fraction: number) => timeAtFraction(a, fraction) - timeAtFraction(b, fraction);
  return gap(to) - gap(from);
}

const CORNER_STEP_SLACK = 0.002;

/** The corner that the player's corner buttons go to from `fraction`; undefined past the last. */
export function nextCorner(
  corners: readonly Corner[],
  fraction: number,
  direction: 1 | -1,
): Corner | undefined {
  return direction > 0
    ? corners.find((corner) => corner.from > fraction + CORNER_STEP_SLACK)
    : corners.findLast((corner) => corner.from < fraction - CORNER_STEP_SLACK);
}
