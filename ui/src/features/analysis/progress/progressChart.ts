/** Where the progress chart puts each session's value. */

export const CHART_WIDTH = 600;
export const CHART_HEIGHT = 220;
const LEFT = 16;
const SPAN_X = 568;
const TOP = 16;
const SPAN_Y = 188;

export interface ChartPoint {
  timeMs: number;
  value: number | null;
}

export interface ChartDot {
  x: number;
  y: number;
  index: number;
}

export interface ChartLayout {
  top: number;
  bottom: number;
  firstMs: number;
  lastMs: number;
  /** Runs of consecutive values; a missing value ends one. */
  pieces: ChartDot[][];
}

const known = (value: number | null): value is number => value !== null && Number.isFinite(value);

/** Null without any value to plot. */
export function chartLayout(points: readonly ChartPoint[]): ChartLayout | null {
  const values = points.map((point) => point.value).filter(known);
  if (values.length === 0) {
    return null;
  }
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  const pad = Math.max(1, (hi - lo) * 0.1);
  const bottom = Math.max(0, lo - pad);
  const top = hi + pad;
  const first = points[0]?.timeMs ?? 0;
  const last = points.at(-1)?.timeMs ?? 0;
  const byTime = last > first;
  const pieces: ChartDot[][] = [];
  let piece: ChartDot[] = [];
  points.forEach((point, index) => {
    if (!known(point.value)) {
      if (piece.length) {
        pieces.push(piece);
      }
      piece = [];
      return;
    }
    const f = byTime
      ? (point.timeMs - first) / (last - first)
      : index / Math.max(1, points.length - 1);
    const y = TOP + ((top - point.value) / Math.max(1, top - bottom)) * SPAN_Y;
    piece.push({ x: LEFT + f * SPAN_X, y, index });
  });
  if (piece.length) {
    pieces.push(piece);
  }
  return { top, bottom, firstMs: first, lastMs: last, pieces };
}
