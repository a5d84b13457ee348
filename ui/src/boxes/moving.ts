/** Where a dragged box lands. Keeping it inside its canvas is the caller's rule. */
import type { Position, Rect } from "./rect";

/** On screen: divide by the canvas's scale. */
export const GUIDE_REACH_PX = 6;

/** A line across the canvas; one on the "x" axis is vertical. */
export interface Guide {
  axis: "x" | "y";
  pos: number;
}

export interface MoveRules {
  /** 0 snaps to whole units. */
  grid: number;
  /** The rectangles whose edges and centre lines attract the box, the canvas among them. */
  neighbours: readonly Rect[];
  /** From how far they attract it, in canvas units. */
  reach: number;
}

export function snap(value: number, grid: number): number {
  return grid > 0 ? Math.round(value / grid) * grid : Math.round(value);
}

function linesOf(rect: Rect, axis: Guide["axis"]): number[] {
  const length = axis === "x" ? rect.width : rect.height;
  return [rect[axis], rect[axis] + length / 2, rect[axis] + length];
}

function nearestLine(rect: Rect, axis: Guide["axis"], { neighbours, reach }: MoveRules) {
  let nearest: { pos: number; offset: number } | undefined;
  for (const pos of neighbours.flatMap((neighbour) => linesOf(neighbour, axis))) {
    for (const own of linesOf(rect, axis)) {
      const away = Math.abs(pos - own);
      if (away <= reach && (!nearest || away < Math.abs(nearest.offset))) {
        nearest = { pos, offset: pos - own };
      }
    }
  }
  return nearest;
}

/** Moves the box by `offset`, snaps its corner to the grid, then aligns it with a neighbour. */
export function moveBox(
  start: Rect,
  offset: Position,
  rules: MoveRules,
): { rect: Rect; guides: Guide[] } {
  const rect = { ...start };
  const guides: Guide[] = [];
  for (const axis of ["x", "y"] as const) {
    rect[axis] = snap(start[axis] + offset[axis], rules.grid);
    const line = nearestLine(rect, axis, rules);
    if (line) {
      rect[axis] += line.offset;
      guides.push({ axis, pos: line.pos });
    }
  }
  return { rect, guides };
}
