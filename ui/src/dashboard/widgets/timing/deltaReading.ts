import { clamp } from "@/base/numbers";
import { formatDelta } from "@/telemetry/times";
import type { Options } from "../options";
import type { Reading } from "../parts/LiveValue";
import type { DELTA_COLOR_OPTIONS } from "../sharedOptions";

export function deltaReading(
  deltaMs: number,
  decimals: number,
  colors: Options<typeof DELTA_COLOR_OPTIONS>,
  language: string,
): Reading {
  const text = formatDelta(deltaMs, language, clamp(decimals, 0, 6));
  return deltaMs
    ? { text, color: deltaMs > 0 ? colors.slowerColor : colors.fasterColor }
    : { text };
}

/** From −1, a whole range faster, to 1, a whole range slower; 0 without a delta. */
export function deltaShare(deltaMs: number, rangeS: number): number {
  return clamp(deltaMs / 1000 / rangeS || 0, -1, 1);
}
