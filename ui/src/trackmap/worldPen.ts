import type { Point } from "./geometry";
import type { Projection } from "./projection";

/** Lines as one path in world metres, which can be kept and drawn under any projection. */
export function worldPath(lines: readonly (readonly Point[])[], closed = false): Path2D {
  const path = new Path2D();
  for (const line of lines) {
    line.forEach(([x, z], index) => (index === 0 ? path.moveTo(x, z) : path.lineTo(x, z)));
    if (closed) {
      path.closePath();
    }
  }
  return path;
}

/** Draws world paths with widths given in pixels. */
export interface WorldPen {
  fill(path: Path2D, color: string): void;
  stroke(path: Path2D, color: string, widthPx: number): void;
}

/** Runs `draw` with the context transformed to world metres, and round line ends. */
export function drawInWorld(
  context: CanvasRenderingContext2D,
  projection: Projection,
  draw: (pen: WorldPen) => void,
): void {
  context.save();
  context.transform(...projection.matrix);
  context.lineCap = "round";
  context.lineJoin = "round";
  draw({
    fill(path, color) {
      context.fillStyle = color;
      context.fill(path);
    },
    stroke(path, color, widthPx) {
      context.strokeStyle = color;
      context.lineWidth = widthPx / projection.scale;
      context.stroke(path);
    },
  });
  context.restore();
}
