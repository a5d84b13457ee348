/**
 * What a drag on the canvas makes of the widgets, before anything is committed. Each function takes
 * what the drag remembered at the press and the pointer's offset from it, in canvas pixels.
 */
import { clamp } from "@/base/numbers";
import { GUIDE_REACH_PX, moveBox, type Guide } from "@/boxes/moving";
import type { Position, Rect, Size } from "@/boxes/rect";
import { resizeBox, type Handle } from "@/boxes/resizing";
import { boundingBox, mapRect, MIN_NODE_SIZE, roundRect } from "../document/geometry";
import { withDescendants } from "../document/tree";
import type { WidgetNode } from "../document/types";

export interface DragRules {
  grid: number;
  /** The canvas's scale on screen: guides attract from a fixed distance there. */
  scale: number;
  canvas: Size;
  /** Held Alt: no guides. */
  freely: boolean;
  /** Held Shift: along one axis while moving, in proportion while resizing. */
  constrained: boolean;
}

/** Where the boxes of the widgets being dragged started. */
export type StartRects = ReadonlyMap<string, Rect>;

export interface DragPreview {
  rects: Map<string, Rect>;
  guides: Guide[];
}

export function startRectsOf(nodes: readonly WidgetNode[], ids: readonly string[]): StartRects {
  const taken = withDescendants(nodes, ids);
  return new Map(
    nodes
      .filter((node) => taken.has(node.id))
      .map(({ id, x, y, width, height }) => [id, { x, y, width, height }]),
  );
}

/** The lines that attract a moving box: the canvas and every visible top-level widget left still. */
export function guideCandidates(
  nodes: readonly WidgetNode[],
  moving: StartRects,
  canvas: Size,
): Rect[] {
  const still = nodes.filter(
    (node) => node.parentId === null && !node.hidden && !moving.has(node.id),
  );
  return [{ x: 0, y: 0, ...canvas }, ...still];
}

function translated(rects: StartRects, dx: number, dy: number): Map<string, Rect> {
  const moved = new Map<string, Rect>();
  for (const [id, rect] of rects) {
    moved.set(id, { ...rect, x: Math.round(rect.x + dx), y: Math.round(rect.y + dy) });
  }
  return moved;
}

export function previewMove(
  topIds: readonly string[],
  start: StartRects,
  neighbours: readonly Rect[],
  pointer: Position,
  rules: DragRules,
): DragPreview {
  const box = boundingBox(topIds.flatMap((id) => start.get(id) ?? []));
  if (!box) {
    return { rects: new Map(start), guides: [] };
  }
  const offset = { ...pointer };
  if (rules.constrained) {
    offset[Math.abs(offset.x) < Math.abs(offset.y) ? "x" : "y"] = 0;
  }
  const moved = moveBox(box, offset, {
    grid: rules.grid,
    neighbours: rules.freely ? [] : neighbours,
    reach: GUIDE_REACH_PX / rules.scale,
  });
  const x = clamp(moved.rect.x, 0, Math.max(0, rules.canvas.width - box.width));
  const y = clamp(moved.rect.y, 0, Math.max(0, rules.canvas.height - box.height));
  return { rects: translated(start, x - box.x, y - box.y), guides: moved.guides };
}

/** Cuts off what lies outside the canvas, leaving at least the smallest node. */
function clipped(rect: Rect, canvas: Size): Rect {
  const left = clamp(rect.x, 0, canvas.width - MIN_NODE_SIZE);
  const top = clamp(rect.y, 0, canvas.height - MIN_NODE_SIZE);
  const right = clamp(rect.x + rect.width, left + MIN_NODE_SIZE, canvas.width);
  const bottom = clamp(rect.y + rect.height, top + MIN_NODE_SIZE, canvas.height);
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/** The box pulled by one handle; `min` is where it stops shrinking. */
export function resizedBox(
  start: Rect,
  handle: Handle,
  pointer: Position,
  min: Size,
  rules: DragRules,
): Rect {
  const pulled = resizeBox(start, handle, pointer, {
    min,
    grid: rules.grid,
    keepAspect: rules.constrained,
  });
  return clipped(pulled, rules.canvas);
}

/** Every remembered rectangle carried from the box `from` onto the box `to`. */
export function stretchAll(start: StartRects, from: Rect, to: Rect): Map<string, Rect> {
  const stretched = new Map<string, Rect>();
  for (const [id, rect] of start) {
    stretched.set(id, mapRect(rect, from, to));
  }
  return stretched;
}

/** The smallest box that a set of widgets may be squeezed to, from their own smallest sizes. */
export function minimumBox(box: Rect, members: readonly { rect: Rect; min: Size }[]): Size {
  const ratio = (axis: "width" | "height") =>
    Math.min(1, Math.max(0, ...members.map(({ rect, min }) => min[axis] / rect[axis])));
  return {
    width: Math.ceil(box.width * ratio("width")),
    height: Math.ceil(box.height * ratio("height")),
  };
}

/** Whether two rectangles share an area; touching edges do not. */
export function overlaps(a: Rect, b: Rect): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

export function marqueeRect(from: Position, to: Position): Rect {
  return {
    x: Math.min(from.x, to.x),
    y: Math.min(from.y, to.y),
    width: Math.abs(to.x - from.x),
    height: Math.abs(to.y - from.y),
  };
}

/** The visible top-level widgets that a marquee touches. */
export function inMarquee(nodes: readonly WidgetNode[], marquee: Rect): string[] {
  return nodes
    .filter((node) => node.parentId === null && !node.hidden && overlaps(node, marquee))
    .map((node) => node.id);
}

export function roundedRects(rects: ReadonlyMap<string, Rect>): Map<string, Rect> {
  return new Map([...rects].map(([id, rect]) => [id, roundRect(rect)]));
}
