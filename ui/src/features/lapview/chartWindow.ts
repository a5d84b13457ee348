/** The part of the lap that a chart shows, as fractions of lap A's distance. */
import { clamp } from "@/base/numbers";

export interface ChartWindow {
  from: number;
  to: number;
}

export const WHOLE_LAP: ChartWindow = { from: 0, to: 1 };
const ZOOMED_BY = 1e-6;
const MIN_WINDOW_M = 40;

/** At least 40 m, but between 0.2 % and half of the lap. */
export function minimumWidth(lengthM: number): number {
  return clamp(MIN_WINDOW_M / lengthM, 0.002, 0.5) || 0.5;
}

export function isZoomed({ from, to }: ChartWindow): boolean {
  return from > ZOOMED_BY || to < 1 - ZOOMED_BY;
}

export function clampWindow({ from, to }: ChartWindow, minimum: number): ChartWindow {
  const wanted = to - from;
  const width = Number.isFinite(wanted) ? Math.min(1, Math.max(minimum, wanted)) : 1;
  const start = clamp(Number.isFinite(from) ? from : 0, 0, 1 - width);
  return { from: start, to: start + width };
}

/** Keeps the lap point under `anchor` (0..1 across the window) where it is. */
export function zoomWindow(
  window: ChartWindow,
  factor: number,
  anchor: number,
  minimum: number,
): ChartWindow {
  const width = window.to - window.from;
  const share = clamp(anchor, 0, 1);
  const newWidth = Math.min(1, Math.max(minimum, width / factor));
  const point = window.from + share * width;
  return clampWindow(
    { from: point - share * newWidth, to: point + (1 - share) * newWidth },
    minimum,
  );
}

export function panWindow(window: ChartWindow, by: number, minimum: number): ChartWindow {
  const shift = by * (window.to - window.from);
  return clampWindow({ from: window.from + shift, to: window.to + shift }, minimum);
}

/** Centres the window on `fraction` when it has gone out of it. */
export function keepVisible(window: ChartWindow, fraction: number, minimum: number): ChartWindow {
  if (fraction >= window.from && fraction <= window.to) {
    return window;
  }
  const half = (window.to - window.from) / 2;
  return clampWindow({ from: fraction - half, to: fraction + half }, minimum);
}

/** The tidy step for `span` split into about `parts`: 1, 2, 2.5 or 5 times a power of ten. */
export function niceStep(span: number, parts: number): number {
  const raw = Math.max(1, span / parts);
  const power = 10 ** Math.floor(Math.log10(raw));
  return [1, 2, 2.5, 5, 10].map((factor) => factor * power).find((step) => step >= raw) ?? raw;
}

export type ChartChannel =
  "speedGap" | "speed" | "throttle" | "brake" | "gear" | "rpm" | "steering" | "gap";

export const CHANNEL_IDS: Record<Exclude<ChartChannel, "gap">, string> = {
  speedGap: "vehicle.speed",
  speed: "vehicle.speed",
  throttle: "inputs.throttle",
  brake: "inputs.brake",
  gear: "transmission.gear",
  rpm: "engine.rpm",
  steering: "inputs.steering",
};

export interface ValueScale {
  bottom: number;
  top: number;
}

/** The vertical scale of a chart's values. */
export function valueScale(
  channel: ChartChannel,
  extent: { min: number; max: number } | null,
  zoomed: boolean,
): ValueScale {
  const pedals = channel === "throttle" || channel === "brake";
  const [lowest, hi] = pedals ? [0, 100] : extent ? [extent.min, extent.max] : [0, 1];
  const fromZero = !zoomed && ["speed", "speedGap", "rpm"].includes(channel);
  const lo = fromZero ? 0 : lowest;
  const pad = (hi - lo) * 0.05 || 1;
  const padsBottom = channel === "steering" || channel === "gear" || (zoomed && !pedals);
  return { bottom: padsBottom ? lo - pad : lo, top: hi + pad };
}

const MIN_GAP_SCALE_MS = 100;

export function gapScale(gaps: ArrayLike<number>): number {
  let largest = MIN_GAP_SCALE_MS;
  for (let index = 0; index < gaps.length; index++) {
    const gap = Math.abs(gaps[index] ?? 0);
    if (gap > largest) {
      largest = gap;
    }
  }
  return largest;
}
