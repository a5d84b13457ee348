/**
 * What fingers do on the canvas besides pressing like a mouse: a long press opens the menu, a
 * second finger pinches the zoom, and one finger on the empty stage pans the canvas area.
 */
import { clamp } from "@/base/numbers";
import type { Position } from "@/boxes/rect";

export const LONG_PRESS_MS = 550;
/** A finger that moves further than this is not pressing long. */
export const LONG_PRESS_SLOP_PX = 8;
export const PINCH_ZOOM = { min: 0.1, max: 3 } as const;

/** The zoom of a pinch: the start zoom stretched as the fingers spread, in whole percent. */
export function pinchZoom(startZoom: number, startDistance: number, distance: number): number {
  const zoom = clamp(
    (startZoom * distance) / Math.max(1, startDistance),
    PINCH_ZOOM.min,
    PINCH_ZOOM.max,
  );
  return Math.round(zoom * 100) / 100;
}

/**
 * Where the canvas area must scroll to keep the canvas point that lay under `midpoint` at the start
 * under it now. `areaOrigin` is the area's place on screen, `stageOffset` the stage's inside it.
 */
export function pinchScroll(
  anchor: Position,
  zoom: number,
  midpoint: Position,
  areaOrigin: Position,
  stageOffset: Position,
): Position {
  return {
    x: stageOffset.x + anchor.x * zoom - (midpoint.x - areaOrigin.x),
    y: stageOffset.y + anchor.y * zoom - (midpoint.y - areaOrigin.y),
  };
}

export function distance(a: Position, b: Position): number {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

export function midpoint(a: Position, b: Position): Position {
  return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
}
