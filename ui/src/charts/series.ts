/** A series of values as a line that breaks where a value is missing. */

export type Series = ArrayLike<number | null | undefined>;

export interface SeriesShape {
  x(index: number): number;
  y(value: number): number;
  /** For values that jump, as gears do: each holds until the next. */
  steps?: boolean;
}

/** A canvas context and a `Path2D` are both pens. */
type Pen = Pick<CanvasPath, "moveTo" | "lineTo">;

export function traceSeries(pen: Pen, values: Series, shape: SeriesShape): void {
  let lastY: number | null = null;
  for (let index = 0; index < values.length; index++) {
    const value = values[index] ?? NaN;
    if (!Number.isFinite(value)) {
      lastY = null;
      continue;
    }
    const x = shape.x(index);
    const y = shape.y(value);
    if (lastY === null) {
      pen.moveTo(x, y);
    } else {
      if (shape.steps) {
        pen.lineTo(x, lastY);
      }
      pen.lineTo(x, y);
    }
    lastY = y;
  }
}

/** The line as the `d` attribute of an SVG path. */
export function seriesPath(values: Series, shape: SeriesShape): string {
  let path = "";
  const command = (letter: string) => (x: number, y: number) => {
    path += `${letter}${x.toFixed(1)} ${y.toFixed(1)}`;
  };
  traceSeries({ moveTo: command("M"), lineTo: command("L") }, values, shape);
  return path;
}

export interface Extent {
  min: number;
  max: number;
}

/** The lowest and the highest finite value of them all; null without any. */
export function extentOf(...series: Series[]): Extent | null {
  let min = Infinity;
  let max = -Infinity;
  for (const values of series) {
    for (let index = 0; index < values.length; index++) {
      const value = values[index] ?? NaN;
      if (Number.isFinite(value)) {
        min = Math.min(min, value);
        max = Math.max(max, value);
      }
    }
  }
  return min <= max ? { min, max } : null;
}

/** Maps values onto a band of a drawing, `max` at its top. Values beyond it stay on its edge. */
export function bandScale({ min, max }: Extent, top: number, bottom: number) {
  return (value: number) => {
    const share = (Math.max(min, Math.min(max, value)) - min) / (max - min || 1);
    return bottom - share * (bottom - top);
  };
}
