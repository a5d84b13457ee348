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

/**
 * How far a set of points reaches at each of the rotations a fit may take, kept up to date point by
 * point, so that a line that grows is fitted again without going over what it already had.
 */
export class LineExtents {
  /** For each rotation, the points' reach in the frame it turns them into. */
  private readonly reaches: {
    rotation: number;
    cos: number;
    sin: number;
    left: number;
    right: number;
    top: number;
    bottom: number;
  }[];
  count = 0;

  constructor(
    readonly rotations: readonly number[],
    readonly mirror: boolean,
  ) {
    this.reaches = rotations.map((rotation) => ({
      rotation,
      cos: Math.cos(rotation),
      sin: Math.sin(rotation),
      left: Infinity,
      right: -Infinity,
      top: Infinity,
      bottom: -Infinity,
    }));
  }

  add(point: Point): void {
    const east = this.mirror ? -point[0] : point[0];
    for (const reach of this.reaches) {
      const x = east * reach.cos - point[1] * reach.sin;
      const y = east * reach.sin + point[1] * reach.cos;
      reach.left = Math.min(reach.left, x);
      reach.right = Math.max(reach.right, x);
      reach.top = Math.min(reach.top, y);
      reach.bottom = Math.max(reach.bottom, y);
    }
    this.count++;
  }

  /** The view of the rotation that shows the points largest; null as for `fitView`. */
  fit(panel: PanelSize, margin: number): MapView | null {
    if (this.count < 2 || Math.min(panel.width, panel.height) < MIN_PANEL_PX) {
      return null;
    }
    const room = {
      width: Math.max(1, panel.width - 2 * margin),
      height: Math.max(1, panel.height - 2 * margin),
    };
    let best: MapView | null = null;
    for (const { rotation, left, right, top, bottom } of this.reaches) {
      const scale = Math.min(room.width / (right - left || 1), room.height / (bottom - top || 1));
      if (!best || scale > best.scale) {
        const centre: Point = [(left + right) / 2, (top + bottom) / 2];
        best = { rotation, scale, centre, mirror: this.mirror };
      }
    }
    return best;
  }
}

/** The rotations a fit tries: the one asked for, or else twelve. */
export function fitRotations(rotation: number | undefined): readonly number[] {
  return rotation === undefined ? TRIED_ROTATIONS : [rotation];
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
  const extents = new LineExtents(fitRotations(rotation), mirror);
  points.forEach((point) => extents.add(point));
  return extents.fit(panel, margin);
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
