import { clamp } from "@/base/numbers";
import type { Rect, Size } from "./types";

export const DEFAULT_CANVAS: Size = { width: 1920, height: 1080 };
export const MIN_CANVAS: Size = { width: 320, height: 240 };
export const MAX_CANVAS: Size = { width: 7680, height: 4320 };
export const MIN_NODE_SIZE = 4;

export function isLandscape(size: Size): boolean {
  return size.width >= size.height;
}

export function swapped(size: Size): Size {
  return { width: size.height, height: size.width };
}

export function limitCanvas(size: Size): Size {
  return {
    width: Math.round(clamp(size.width, MIN_CANVAS.width, MAX_CANVAS.width)),
    height: Math.round(clamp(size.height, MIN_CANVAS.height, MAX_CANVAS.height)),
  };
}

export function rectOf({ x, y, width, height }: Rect): Rect {
  return { x, y, width, height };
}

export function sameRect(a: Rect, b: Rect): boolean {
  return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}

/** Whole pixels, and never smaller than a node may be. */
export function roundRect(rect: Rect): Rect {
  return {
    x: Math.round(rect.x),
    y: Math.round(rect.y),
    width: Math.max(MIN_NODE_SIZE, Math.round(rect.width)),
    height: Math.max(MIN_NODE_SIZE, Math.round(rect.height)),
  };
}

export function scaleRect<R extends Rect>(rect: R, factorX: number, factorY: number): R {
  return {
    ...rect,
    x: rect.x * factorX,
    y: rect.y * factorY,
    width: rect.width * factorX,
    height: rect.height * factorY,
  };
}

/** Where `rect` ends up when the box `from` around it is moved and stretched onto `to`. */
export function mapRect(rect: Rect, from: Rect, to: Rect): Rect {
  const factorX = to.width / Math.max(1, from.width);
  const factorY = to.height / Math.max(1, from.height);
  return roundRect({
    x: to.x + (rect.x - from.x) * factorX,
    y: to.y + (rect.y - from.y) * factorY,
    width: rect.width * factorX,
    height: rect.height * factorY,
  });
}

/** The smallest rectangle around all of `rects`, or null when there are none. */
export function boundingBox(rects: readonly Rect[]): Rect | null {
  if (rects.length === 0) {
    return null;
  }
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const rect of rects) {
    left = Math.min(left, rect.x);
    top = Math.min(top, rect.y);
    right = Math.max(right, rect.x + rect.width);
    bottom = Math.max(bottom, rect.y + rect.height);
  }
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function fitSpan(start: number, length: number, room: number): [start: number, length: number] {
  const fitted = Math.round(clamp(Number.isFinite(length) ? length : 0, MIN_NODE_SIZE, room));
  return [Math.round(clamp(Number.isFinite(start) ? start : 0, 0, room - fitted)), fitted];
}

/** The rectangle in whole pixels, shrunk and pushed until it lies inside the canvas. */
export function fitInside(rect: Rect, canvas: Size): Rect {
  const [x, width] = fitSpan(rect.x, rect.width, Math.max(MIN_NODE_SIZE, canvas.width));
  const [y, height] = fitSpan(rect.y, rect.height, Math.max(MIN_NODE_SIZE, canvas.height));
  return { x, y, width, height };
}
