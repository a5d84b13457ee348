/** The small things that every canvas draws. */

export function strokeLine(
  context: CanvasRenderingContext2D,
  color: string,
  fromX: number,
  fromY: number,
  toX: number,
  toY: number,
  width = 1,
): void {
  context.strokeStyle = color;
  context.lineWidth = width;
  context.beginPath();
  context.moveTo(fromX, fromY);
  context.lineTo(toX, toY);
  context.stroke();
}

export interface Dot {
  radius: number;
  fill?: string;
  outline?: string;
  outlineWidth?: number;
}

export function drawDot(
  context: CanvasRenderingContext2D,
  x: number,
  y: number,
  { radius, fill, outline, outlineWidth = 1 }: Dot,
): void {
  context.beginPath();
  context.arc(x, y, Math.max(0, radius), 0, 2 * Math.PI);
  if (fill) {
    context.fillStyle = fill;
    context.fill();
  }
  if (outline) {
    context.strokeStyle = outline;
    context.lineWidth = outlineWidth;
    context.stroke();
  }
}

/** Text centred on the point, or starting or ending there. */
export function drawText(
  context: CanvasRenderingContext2D,
  text: string,
  x: number,
  y: number,
  { sizePx, color, align = "center" }: { sizePx: number; color: string; align?: CanvasTextAlign },
): void {
  context.font = `700 ${Math.round(sizePx)}px "Barlow Condensed", Inter, sans-serif`;
  context.textAlign = align;
  context.textBaseline = "middle";
  context.fillStyle = color;
  context.fillText(text, x, y);
}
