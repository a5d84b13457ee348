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
  /** The right and bottom edges snap as well when the handle leaves them in place. */
  snapEnds?: boolean;
}

/** -1 when the handle moves the edge at the start of an axis, 1 for the one at its end, else 0. */
function pulledEdge(handle: Handle, startLetter: string, endLetter: string): number {
  return Number(handle.includes(endLetter)) - Number(handle.includes(startLetter));
}

interface Span {
  start: number;
  length: number;
}

interface Stretch {
  edge: number;
  wanted: number;
  min: number;
  grid: number;
  snapEnd: boolean;
}

/** The span at its new length, with the edge that is not pulled left in place. */
function stretch(span: Span, { edge, wanted, min, grid, snapEnd }: Stretch): Span {
  const length = Math.max(min, wanted);
  const end = edge < 0 ? span.start + span.length : span.start + length;
  let from = end - length;
  let to = end;
  if (grid > 0 && edge < 0) {
    from = snap(from, grid);
  }
  if (grid > 0 && (edge > 0 || snapEnd)) {
    to = snap(to, grid);
  }
  // Snapping never takes the span below its minimum: the edge that the handle moved gives way.
  if (to - from < min) {
    if (edge < 0) {
      from = to - min;
    } else {
      to = from + min;
    }
  }
  return { start: from, length: to - from };
}

export function resizeBox(
  start: Rect,
  handle: Handle,
  offset: Position,
  { min, grid, keepAspect, snapEnds = false }: ResizeRules,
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
  const rules = { grid, snapEnd: snapEnds };
  const across = stretch(
    { start: start.x, length: start.width },
    { ...rules, edge: edgeX, wanted: width, min: min.width },
  );
  const down = stretch(
    { start: start.y, length: start.height },
    { ...rules, edge: edgeY, wanted: height, min: min.height },
  );
  return { x: across.start, y: down.start, width: across.length, height: down.length };
}
