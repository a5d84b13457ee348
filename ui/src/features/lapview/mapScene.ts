/** How a map panel looks at the track at this moment, and what lies where on it. */
import { clamp } from "@/base/numbers";
import type { Point } from "@/trackmap/geometry";
import {
  fitView,
  projectionOf,
  rotatePoint,
  type MapView,
  type Projection,
} from "@/trackmap/projection";
import type { Corner } from "./corners";
import { headOf, MAX_MAP_ZOOM, type LapStudy, type MapLook } from "./study";
import { locateFraction, positionAt, type PreparedTrace } from "./trace";

const MAP_MARGIN_PX = 24;
const FOLLOW_FROM_ZOOM = 1.05;
const FITTED_BELOW_ZOOM = 1.001;
const FOCUS_FILL = 0.72;
const FOCUS_MIN_BOX_M = 40;

export interface MapOptions {
  laps: "both" | "a" | "b";
}

export interface Shown {
  a: boolean;
  b: boolean;
  /** Zones, clicks and the start mark follow it. */
  reference: PreparedTrace;
}

export function shownLaps(study: LapStudy, { laps }: MapOptions): Shown {
  const a = laps !== "b" || !study.b;
  const b = Boolean(study.b) && laps !== "a";
  return { a, b, reference: a || !study.b ? study.a : study.b };
}

const fits = new WeakMap<readonly Point[], Map<string, MapView | null>>();

/** Fitting tries twelve rotations over every point, so it is kept per set of points and size. */
export function fitOf(
  points: readonly Point[],
  width: number,
  height: number,
  margin = MAP_MARGIN_PX,
  rotation?: number,
): MapView | null {
  let known = fits.get(points);
  if (!known) {
    known = new Map();
    fits.set(points, known);
  }
  const key = `${width}x${height}|${margin}|${rotation}`;
  if (!known.has(key)) {
    known.set(key, fitView(points, { width, height }, { margin, rotation }));
  }
  return known.get(key) ?? null;
}

export interface Scene {
  fit: MapView;
  view: MapView;
  projection: Projection;
}

/** The followed car's place, in the rotated frame. */
function followedCentre(study: LapStudy, shown: Shown, fit: MapView): Point | null {
  const head = headOf(study);
  const position = shown.a ? head.posA : head.posB;
  return position && rotatePoint(position, fit.rotation);
}

export function sceneOf(
  study: LapStudy,
  shown: Shown,
  look: MapLook,
  size: { width: number; height: number },
): Scene | null {
  const fit = fitOf(study.fitPoints, size.width, size.height);
  if (!fit) {
    return null;
  }
  const following = look.follow && look.zoom > FOLLOW_FROM_ZOOM;
  const centre = (following && followedCentre(study, shown, fit)) || look.centre || fit.centre;
  const view = { ...fit, scale: fit.scale * look.zoom, centre };
  return { fit, view, projection: projectionOf(view, size) };
}

/** Zooms by `factor`; around `pixel` when given, which then stays under the pointer. */
export function zoomLook(
  look: MapLook,
  scene: Scene,
  factor: number,
  size: { width: number; height: number },
  pixel?: Point,
): MapLook {
  const zoom = clamp(look.zoom * factor, 1, MAX_MAP_ZOOM);
  if (zoom <= FITTED_BELOW_ZOOM) {
    return { zoom: 1, centre: null, follow: look.follow };
  }
  const centre = scene.view.centre;
  if (!pixel) {
    return { ...look, zoom, centre };
  }
  const [dx, dy] = [pixel[0] - size.width / 2, pixel[1] - size.height / 2];
  const under: Point = [centre[0] + dx / scene.view.scale, centre[1] + dy / scene.view.scale];
  const scale = scene.fit.scale * zoom;
  return { zoom, centre: [under[0] - dx / scale, under[1] - dy / scale], follow: false };
}

/** The look that shows a corner whole: its stretch of the reference lap, boxed. */
export function cornerLook(
  reference: PreparedTrace,
  corner: Corner,
  fit: MapView,
  size: { width: number; height: number },
): MapLook | null {
  const { x, z, d, len } = reference;
  if (!x || !z) {
    return null;
  }
  let [left, right, top, bottom] = [Infinity, -Infinity, Infinity, -Infinity];
  for (let index = 0; index < d.length; index++) {
    const fraction = (d[index] ?? NaN) / len;
    if (fraction >= corner.from && fraction <= corner.to && Number.isFinite(x[index] ?? NaN)) {
      const [rx, ry] = rotatePoint([x[index] ?? NaN, z[index] ?? NaN], fit.rotation);
      left = Math.min(left, rx);
      right = Math.max(right, rx);
      top = Math.min(top, ry);
      bottom = Math.max(bottom, ry);
    }
  }
  if (!(left <= right)) {
    return null;
  }
  const width = Math.max(FOCUS_MIN_BOX_M, right - left);
  const height = Math.max(FOCUS_MIN_BOX_M, bottom - top);
  const fill = Math.min(size.width / (width * fit.scale), size.height / (height * fit.scale));
  return {
    zoom: clamp(FOCUS_FILL * fill, 1, MAX_MAP_ZOOM),
    centre: [(left + right) / 2, (top + bottom) / 2],
    follow: false,
  };
}

export function pointAtFraction(trace: PreparedTrace, fraction: number): Point | null {
  return positionAt(trace, locateFraction(trace, fraction));
}

/** The fraction of the lap's point nearest to `pixel`, when one lies within `reachPx`. */
export function nearestFraction(
  trace: PreparedTrace,
  projection: Projection,
  pixel: Point,
  reachPx: number,
): number | null {
  const { x, z, d, len } = trace;
  let best = { away: reachPx, fraction: null as number | null };
  for (let index = 0; x && z && index < x.length; index++) {
    const [px, py] = projection.toPanel([x[index] ?? NaN, z[index] ?? NaN]);
    const away = Math.hypot(px - pixel[0], py - pixel[1]);
    if (away <= best.away) {
      best = { away, fraction: (d[index] ?? NaN) / len };
    }
  }
  return best.fraction;
}
