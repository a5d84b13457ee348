import { fixedIn } from "@/telemetry/decimalMark";
import { clamp } from "@/base/numbers";
import { drawText } from "@/charts/shapes";
import type { Size } from "../../document/types";
import type { Palette } from "../../theme/palette";

export interface Column {
  value: number;
  color: string;
  /** Written under the column; the value itself is written above it. */
  name: string;
}

/**
 * Draws columns side by side in `slots` equal places, on a scale from 0 to `top`. Answers where a
 * value lies vertically, for lines across the chart.
 */
export function drawColumns(
  context: CanvasRenderingContext2D,
  size: Size,
  columns: readonly Column[],
  {
    slots,
    top,
    palette,
    language,
  }: { slots: number; top: number; palette: Palette; language: string },
): (value: number) => number {
  const slotWidth = size.width / slots;
  const sizePx = clamp(Math.min(size.height * 0.12, slotWidth * 0.45), 8, 24);
  const lineHeight = sizePx * 1.3;
  const floor = size.height - lineHeight;
  const yOf = (value: number) => floor - (value / top) * (floor - lineHeight);
  columns.forEach(({ value, color, name }, index) => {
    const middle = (index + 0.5) * slotWidth;
    context.fillStyle = color;
    context.fillRect(middle - slotWidth * 0.36, yOf(value), slotWidth * 0.72, floor - yOf(value));
    drawText(context, fixedIn(language, value, 2), middle, lineHeight / 2, {
      sizePx,
      color: palette.text,
    });
    drawText(context, name, middle, floor + lineHeight * 0.6, { sizePx, color: palette.label });
  });
  return yOf;
}
