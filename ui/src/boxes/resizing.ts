/** What pulling a handle makes of a box. Keeping it inside its canvas is the caller's rule. */
import { snap } from "./moving";
import type { Position, Rect, Size } from "./rect";

export const HANDLES = ["nw", "n", "ne", "e", "se", "s", "sw", "w"] as const;
export type Handle = (typeof HANDLES)[number];

export interface ResizeRules {
  min: Size;
  /** The moved edges snap to it; 0 leaves them where the pointer puts them. */
  grid: number;
  keepAspect?: boolean;
}

/** -1 when the handle moves the edge at the start of an axis, 1 for the one at its end, else 0. */
function pulledEdge(handle: Handle, startLetter: string, endLetter: string): number {
  return Number(handle.includes(endLetter)) - Number(handle.includes(startLetter));
}

interface Span {
  start: number;
  length: number;
}

/** The span at its new length, with the edge that is not pulled left in place. */
function stretch(span: Span, edge: number, wanted: number, min: number, grid: number): Span {
  const end = span.start + span.length;
  let length = Math.max(min, wanted);
  if (grid > 0 && edge !== 0) {
    const snapped =
      edge < 0 ? end - snap(end - length, grid) : snap(span.start + length, grid) - span.start;
    length = Math.max(min, snapped);
  }
  return { start: edge < 0 ? end - length : span.start, length };
}

export function resizeBox(
  start: Rect,
  handle: Handle,
  offset: Position,
  { min, grid, keepAspect }: ResizeRules,
): Rect {
  const edgeX = pulledEdge(handle, "w", "e");
  const edgeY = pulledEdge(handle, "n", "s");
  let width = start.width + edgeX * offset.x;
  let height = start.height + edgeY * offset.y;
  if (keepAspect && edgeX === 0) {
    width = (height * start.width) / start.height;
  } else if (keepAspect) {
    height = (width * start.height) / start.width;
  }
  const across = stretch({ start: start.x, length: start.width }, edgeX, width, min.width, grid);
  const down = stretch({ start: start.y, length: start.height }, edgeY, height, min.height, grid);
  return { x: across.start, y: down.start, width: across.length, height: down.length };
}
