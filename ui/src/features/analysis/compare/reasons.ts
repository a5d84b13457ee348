/** Why one lap was faster than the other through a braking zone. */
import type { ZonePair } from "@/bridge/methods/laps";

const LATER_BRAKING_M = 5;
const MORE_SPEED_KMH = 2;
const HARDER_BRAKE_PCT = 8;
const SOONER_THROTTLE_M = 8;
const LESS_COAST_S = 0.15;
/** A zone where less than this was won is not worth a word. */
export const NOTED_FROM_MS = 50;
const MOST_ZONES = 6;

export type Reason =
  | { kind: "brakesLater"; m: number }
  | { kind: "brakesEarlier"; m: number }
  | { kind: "moreSpeed"; kmh: number }
  | { kind: "harderBrake"; a: number; b: number }
  | { kind: "soonerThrottle"; m: number }
  | { kind: "lessCoast"; s: number };

/** The time lap A lost in the zone; none where a damaged trace could not give it. */
export const zoneDeltaMs = (zone: ZonePair): number => zone.deltaMs ?? 0;

/** The faster side: 1 (B) when B won time in the zone, else 0 (A). */
export function fasterSide(zone: ZonePair): 0 | 1 {
  return zoneDeltaMs(zone) > 0 ? 1 : 0;
}

/** A figure that the lap's trace could not give arrives as null. */
const gapOf = (faster: number | null, slower: number | null) =>
  faster !== null && slower !== null && Number.isFinite(faster - slower) ? faster - slower : NaN;

export function reasonsOf(zone: ZonePair): Reason[] {
  const faster = fasterSide(zone) === 1 ? zone.b : zone.a;
  const slower = fasterSide(zone) === 1 ? zone.a : zone.b;
  const reasons: Reason[] = [];
  const braking = gapOf(faster.startM, slower.startM);
  if (braking >= LATER_BRAKING_M) {
    reasons.push({ kind: "brakesLater", m: braking });
  } else if (braking <= -LATER_BRAKING_M) {
    reasons.push({ kind: "brakesEarlier", m: -braking });
  }
  const speed = gapOf(faster.minKmh, slower.minKmh);
  if (speed >= MORE_SPEED_KMH) {
    reasons.push({ kind: "moreSpeed", kmh: speed });
  }
  if (gapOf(faster.peakBrake, slower.peakBrake) >= HARDER_BRAKE_PCT) {
    reasons.push({ kind: "harderBrake", a: faster.peakBrake ?? 0, b: slower.peakBrake ?? 0 });
  }
  const throttle = gapOf(slower.fullThrottleM, faster.fullThrottleM);
  if (throttle >= SOONER_THROTTLE_M) {
    reasons.push({ kind: "soonerThrottle", m: throttle });
  }
  const coast = gapOf(slower.coastS, faster.coastS);
  if (coast >= LESS_COAST_S) {
    reasons.push({ kind: "lessCoast", s: coast });
  }
  return reasons;
}

/** The six zones where most time changed hands, in the order of the lap. */
export function zonesWon(zones: readonly ZonePair[]): ZonePair[] {
  const noted = zones.filter((zone) => Math.abs(zoneDeltaMs(zone)) >= NOTED_FROM_MS);
  const largest = [...noted]
    .sort((a, b) => Math.abs(zoneDeltaMs(b)) - Math.abs(zoneDeltaMs(a)))
    .slice(0, MOST_ZONES);
  return noted.filter((zone) => largest.includes(zone));
}
