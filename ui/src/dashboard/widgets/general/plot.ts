import type { Size } from "../../document/types";
import type { TimeSeries } from "./timeSeries";

export interface Span {
  min: number;
  max: number;
}

/** The lowest and highest value from sample `first` on; infinite the wrong way round with none. */
export function spanOf(samples: TimeSeries, series: number, first: number): Span {
  let min = Infinity;
  let max = -Infinity;
  for (let sample = first; sample < samples.length; sample++) {
    const value = samples.value(series, sample);
    min = value < min ? value : min;
    max = value > max ? value : max;
  }
  return { min, max };
}

/** A flat line gets some room, and so runs through the middle. */
export function opened(span: Span, flatBelow: number): Span {
  return Math.abs(span.max - span.min) < flatBelow
    ? { min: span.min - 1, max: span.max + 1 }
    : span;
}

export interface Plot {
  series: number;
  first: number;
  xs: Span;
  values: Span;
  marginPx: number;
  color: string;
  lineWidth: number;
}

/** Points closer than this to the last one drawn add nothing that the eye could see. */
const DETAIL_PX = 1.5;

/** Strokes one series, broken where a value is missing. */
export function plotSeries(
  context: CanvasRenderingContext2D,
  size: Size,
  samples: TimeSeries,
  plot: Plot,
): void {
  const { series, xs, values, marginPx } = plot;
  const pxPerX = size.width / (xs.max - xs.min || 1);
  const pxPerValue = (size.height - 2 * marginPx) / (values.max - values.min);
  let drawnX = NaN;
  let drawnY = NaN;
  context.beginPath();
  for (let sample = plot.first; sample < samples.length; sample++) {
    const x = (samples.x(sample) - xs.min) * pxPerX;
    const y = size.height - marginPx - (samples.value(series, sample) - values.min) * pxPerValue;
    if (x - drawnX < DETAIL_PX && Math.abs(y - drawnY) < DETAIL_PX) {
      continue;
    }
    // A canvas ignores points that are not finite, so a gap only has to lift the pen.
    if (Number.isNaN(drawnY)) {
      context.moveTo(x, y);
    } else {
      context.lineTo(x, y);
    }
    drawnX = x;
    drawnY = y;
  }
  context.strokeStyle = plot.color;
  context.lineWidth = plot.lineWidth;
  // Rounding every one of hundreds of joins costs the most of the stroke, and at a trace's width
  // a bevel looks the same.
  context.lineJoin = "bevel";
  context.stroke();
}
