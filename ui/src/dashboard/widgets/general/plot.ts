import type { Size } from "../../document/types";
import type { TimeSeries } from "./timeSeries";

export interface Span {
  min: number;
  max: number;
}

/**
 * The lowest and highest value from sample `first` on; infinite the wrong way round with none.
 * Written into `span` where one is given.
 */
export function spanOf(
  samples: TimeSeries,
  series: number,
  first: number,
  span: Span = { min: NaN, max: NaN },
): Span {
  samples.extent(series, first, span);
  return span;
}

/** A flat line gets some room, and so runs through the middle. */
export function opened(span: Span, flatBelow: number): Span {
  return Math.abs(span.max - span.min) < flatBelow
    ? { min: span.min - 1, max: span.max + 1 }
    : span;
}

export interface Plot {
  series: number;
  /** The samples from `first` up to, not including, `end` (all that follow when absent). */
  first: number;
  end?: number;
  xs: Span;
  values: Span;
  marginPx: number;
  color: string;
  lineWidth: number;
}

/** The last point of a stroke, in the samples' own terms; a missing value when the pen is up. */
export interface Pen {
  x: number;
  value: number;
}

export const PEN_UP: Pen = { x: NaN, value: NaN };

/** Points closer than this to the last one drawn add nothing that the eye could see. */
const DETAIL_PX = 1.5;

/**
 * Strokes one series, broken where a value is missing. Given where an earlier stroke stopped, it
 * carries on from there; it answers where it stopped itself.
 */
export function plotSeries(
  context: CanvasRenderingContext2D,
  size: Size,
  samples: TimeSeries,
  plot: Plot,
  from: Pen = PEN_UP,
): Pen {
  const { series, xs, values, marginPx } = plot;
  const pxPerX = size.width / (xs.max - xs.min || 1);
  const pxPerValue = (size.height - 2 * marginPx) / (values.max - values.min);
  const xOf = (x: number) => (x - xs.min) * pxPerX;
  const yOf = (value: number) => size.height - marginPx - (value - values.min) * pxPerValue;
  let penX = from.x;
  let penValue = from.value;
  let drawnX = xOf(penX);
  let drawnY = yOf(penValue);
  context.beginPath();
  if (!Number.isNaN(drawnY)) {
    context.moveTo(drawnX, drawnY);
  }
  const end = Math.min(plot.end ?? samples.length, samples.length);
  for (let sample = plot.first; sample < end; sample++) {
    const value = samples.value(series, sample);
    const x = xOf(samples.x(sample));
    const y = yOf(value);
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
    penX = samples.x(sample);
    penValue = value;
  }
  context.strokeStyle = plot.color;
  context.lineWidth = plot.lineWidth;
  // Rounding every one of hundreds of joins costs the most of the stroke, and at a trace's width
  // a bevel looks the same.
  context.lineJoin = "bevel";
  context.stroke();
  return { x: penX, value: penValue };
}
