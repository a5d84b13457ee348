/** Where a widget's grab box goes while the driver drags it over the game. */
import { clamp } from "@/base/numbers";
import type { Rect, Size } from "@/dashboard/document/types";

export const MIN_GRAB_SIZE = 24;

export type DragMode = "move" | "size";

/** `dx` and `dy` in canvas units. A move stays inside the canvas; a size keeps to 24 and the edge. */
export function draggedRect(
  mode: DragMode,
  start: Rect,
  dx: number,
  dy: number,
  canvas: Size,
): Rect {
  if (mode === "move") {
    return {
      ...start,
      x: clamp(Math.round(start.x + dx), 0, Math.max(0, canvas.width - start.width)),
      y: clamp(Math.round(start.y + dy), 0, Math.max(0, canvas.height - start.height)),
    };
  }
  const widest = Math.max(MIN_GRAB_SIZE, canvas.width - start.x);
  const tallest = Math.max(MIN_GRAB_SIZE, canvas.height - start.y);
  return {
    ...start,
    width: clamp(Math.round(start.width + dx), MIN_GRAB_SIZE, widest),
    height: clamp(Math.round(start.height + dy), MIN_GRAB_SIZE, tallest),
  };
}
