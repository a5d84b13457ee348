/**
 * From the world to the pixels of a map. A world point is mirrored (if asked), rotated, taken
 * relative to the view's centre, scaled, and moved to the middle of the panel.
 */
import type { Point } from "./geometry";

export interface PanelSize {
  width: number;
  height: number;
}

export interface MapView {
  /** Radians, clockwise on screen. */
  rotation: number;
  /** Pixels per metre. */
  scale: number;
  /** What the middle of the panel shows, in the rotated frame. */
  centre: Point;
  mirror?: boolean;
}

export interface Projection {
  scale: number;
  /** The same mapping as arguments of a canvas's `transform`. */
  matrix: readonly [number, number, number, number, number, number];
  toPanel(point: Point): Point;
  toWorld(pixel: Point): Point;
}

const MIN_PANEL_PX = 10;
const TRIED_ROTATIONS = Array.from({ length: 12 }, (_, step) => (step * Math.PI) / 12);

/** Takes a world point into the rotated frame that a view's centre is given in. */
export function rotatePoint([x, z]: Point, rotation: number, mirror = false): Point {
  const east = mirror ? -x : x;
  const cos = Math.cos(rotation);
  const sin = Math.sin(rotation);
  return [east * cos - z * sin, east * sin + z * cos];
}

function fitAt(
  points: readonly Point[],
  room: PanelSize,
  rotation: number,
  mirror: boolean,
): MapView {
  const cos = Math.cos(rotation);
  const sin = Math.sin(rotation);
  let [left, right, top, bottom] = [Infinity, -Infinity, Infinity, -Infinity];
  for (const point of points) {
    const east = mirror ? -point[0] : point[0];
    const x = east * cos - point[1] * sin;
    const y = east * sin + point[1] * cos;
    left = Math.min(left, x);
    right = Math.max(right, x);
    top = Math.min(top, y);
    bottom = Math.max(bottom, y);
  }
  const scale = Math.min(room.width / (right - left || 1), room.height / (bottom - top || 1));
  return { rotation, scale, centre: [(left + right) / 2, (top + bottom) / 2], mirror };
}

/**
 * The view that shows all the points as large as it can, at the given rotation or else at the best
 * of twelve. Null with fewer than two points or a panel too small to draw in.
 */
export function fitView(
  points: readonly Point[],
  panel: PanelSize,
  { margin, rotation, mirror = false }: { margin: number; rotation?: number; mirror?: boolean },
): MapView | null {
  if (points.length < 2 || Math.min(panel.width, panel.height) < MIN_PANEL_PX) {
    return null;
  }
  const room = {
    width: Math.max(1, panel.width - 2 * margin),
    height: Math.max(1, panel.height - 2 * margin),
  };
  return (rotation === undefined ? TRIED_ROTATIONS : [rotation])
    .map((tried) => fitAt(points, room, tried, mirror))
    .reduce((best, view) => (view.scale > best.scale ? view : best));
}

export function projectionOf(view: MapView, panel: PanelSize): Projection {
  const flip = view.mirror ? -1 : 1;
  const cos = Math.cos(view.rotation) * view.scale;
  const sin = Math.sin(view.rotation) * view.scale;
  const offsetX = panel.width / 2 - view.centre[0] * view.scale;
  const offsetY = panel.height / 2 - view.centre[1] * view.scale;
  return {
    scale: view.scale,
    matrix: [cos * flip, sin * flip, -sin, cos, offsetX, offsetY],
    toPanel: ([x, z]) => [x * flip * cos - z * sin + offsetX, x * flip * sin + z * cos + offsetY],
    toWorld: ([x, y]) => {
      const rotated: Point = [(x - offsetX) / view.scale, (y - offsetY) / view.scale];
      const [east, z] = rotatePoint(rotated, -view.rotation);
      return [east * flip, z];
    },
  };
}
