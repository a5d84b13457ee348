/** What the setup comparison shows: which sessions pair up, the deltas and the lap-time chart. */
import type { ComparedLap, ComparisonCandidate, SetupParameter } from "@/bridge/methods/setups";
import { formatNumericDate } from "../laps/wording";

export const CHART_WIDTH = 600;
export const CHART_HEIGHT = 210;
const PLOT_LEFT = 35;
const PLOT_WIDTH = 530;
const PLOT_TOP = 25;
const PLOT_HEIGHT = 150;
const MIN_PAD_MS = 100;
const PAD_SHARE = 0.1;
/** Where the three grid lines run. */
export const GRID_YS = [PLOT_TOP, PLOT_TOP + PLOT_HEIGHT / 2, PLOT_TOP + PLOT_HEIGHT];
export const GRID_FROM_X = PLOT_LEFT;
export const GRID_TO_X = PLOT_LEFT + PLOT_WIDTH;

/** Sessions that B may be for A: another session of the same game, car, layout and session type. */
export function compatiblePartners(
  candidates: readonly ComparisonCandidate[],
  a: ComparisonCandidate | undefined,
): ComparisonCandidate[] {
  if (!a?.gameId || !a.carKey || !a.trackKey) {
    return [];
  }
  return candidates.filter(
    (b) =>
      b.sessionId !== a.sessionId &&
      b.gameId === a.gameId &&
      b.carKey === a.carKey &&
      b.trackKey === a.trackKey &&
      b.sessionType === a.sessionType,
  );
}

export function candidateLabel(candidate: ComparisonCandidate, locale: string): string {
  return [
    candidate.title || candidate.sessionId,
    candidate.setupName,
    candidate.carName,
    candidate.trackName,
    formatNumericDate(candidate.startedMs, locale),
  ]
    .filter(Boolean)
    .join(" · ");
}

/** "+0.250 s", "−1.000 s" with the minus sign, "±0.000 s"; a dash without a value. */
export function signedSeconds(deltaMs: number | null, locale = "en-US"): string {
  if (deltaMs === null || !Number.isFinite(deltaMs)) {
    return "—";
  }
  const seconds = Math.round(Math.abs(deltaMs)) / 1000;
  const text = seconds.toLocaleString(locale, {
    minimumFractionDigits: 3,
    maximumFractionDigits: 3,
    useGrouping: false,
  });
  if (seconds === 0) {
    return `±${text} s`;
  }
  return `${deltaMs > 0 ? "+" : "\u2212"}${text} s`;
}

/** Up to 12 significant digits in the interface's number format. */
export function significant(value: number, locale: string): string {
  return value.toLocaleString(locale, { maximumSignificantDigits: 12 });
}

export function parameterValueText(
  parameter: Pick<SetupParameter, "value" | "unit"> | null,
  locale: string,
): string {
  if (!parameter) {
    return "—";
  }
  const value = significant(parameter.value, locale);
  return parameter.unit ? `${value} ${parameter.unit}` : value;
}

export function parameterDeltaText(
  delta: number | null,
  unit: string | undefined,
  locale: string,
): string {
  if (delta === null) {
    return "—";
  }
  const value = `${delta > 0 ? "+" : ""}${significant(delta, locale)}`;
  return unit ? `${value} ${unit}` : value;
}

export interface ChartDot {
  x: number;
  y: number;
  lap: ComparedLap;
}

export interface LapChart {
  /** The lap times at the top and the bottom of the axis. */
  topMs: number;
  bottomMs: number;
  a: ChartDot[];
  b: ChartDot[];
}

/** Both sides' eligible laps on one axis; null when neither side has one. */
export function lapChart(a: readonly ComparedLap[], b: readonly ComparedLap[]): LapChart | null {
  const times = [...a, ...b].map((lap) => lap.timeMs);
  if (times.length === 0) {
    return null;
  }
  const lo = Math.min(...times);
  const hi = Math.max(...times);
  const pad = Math.max(MIN_PAD_MS, PAD_SHARE * (hi - lo));
  const bottomMs = Math.max(0, lo - pad);
  const topMs = hi + pad;
  const steps = Math.max(1, Math.max(a.length, b.length) - 1);
  const dots = (laps: readonly ComparedLap[]) =>
    laps.map((lap, index) => ({
      x: PLOT_LEFT + (index / steps) * PLOT_WIDTH,
      y: PLOT_TOP + ((topMs - lap.timeMs) / (topMs - bottomMs)) * PLOT_HEIGHT,
      lap,
    }));
  return { topMs, bottomMs, a: dots(a), b: dots(b) };
}
