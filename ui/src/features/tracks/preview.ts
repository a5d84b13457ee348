import type { TrackPoint } from "@/telemetry/records";
import type { MapView } from "@/trackmap/projection";

export const PREVIEW_WIDTH = 420;
export const PREVIEW_HEIGHT = 300;
const DRAWN_WIDTH = 388;
const DRAWN_HEIGHT = 268;
/** How near the line a click must land to place a boundary. */
export const PICK_RADIUS = 25;
/** As many as a track keeps; the engine refuses a longer list. */
export const MAX_SECTOR_BOUNDARIES = 32;

function extentOf(points: readonly TrackPoint[]) {
  const xs = points.map(([x]) => x);
  const zs = points.map(([, z]) => z);
  const [minX, maxX, minZ, maxZ] = [
    Math.min(...xs),
    Math.max(...xs),
    Math.min(...zs),
    Math.max(...zs),
  ];
  const scale = Math.min(DRAWN_WIDTH / (maxX - minX || 1), DRAWN_HEIGHT / (maxZ - minZ || 1));
  return { minX, maxX, minZ, maxZ, scale };
}

/** The line scaled into the preview box and centred; a flat extent counts as 1 m. */
export function fitToPreview(points: readonly TrackPoint[]): TrackPoint[] {
  const { minX, maxX, minZ, maxZ, scale } = extentOf(points);
  const left = (PREVIEW_WIDTH - (maxX - minX) * scale) / 2;
  const top = (PREVIEW_HEIGHT - (maxZ - minZ) * scale) / 2;
  return points.map(([x, z]) => [left + (x - minX) * scale, top + (z - minZ) * scale]);
}

/** The same fit as a map view, for painting a circuit under the line. */
export function previewView(points: readonly TrackPoint[]): MapView {
  const { minX, maxX, minZ, maxZ, scale } = extentOf(points);
  return { rotation: 0, scale, centre: [(minX + maxX) / 2, (minZ + maxZ) / 2] };
}

/** The distance from the start to each point along the line. */
export function distancesAlong(points: readonly TrackPoint[]): number[] {
  const along = [0];
  for (let index = 1; index < points.length; index++) {
    const [x0, z0] = points[index - 1] as TrackPoint;
    const [x1, z1] = points[index] as TrackPoint;
    along.push((along[index - 1] ?? 0) + Math.hypot(x1 - x0, z1 - z0));
  }
  return along;
}

/** Where a boundary's dot goes: the first point that far along, and never the very first. */
export function boundaryPoint(drawn: readonly TrackPoint[], boundary: number): TrackPoint | null {
  const along = distancesAlong(drawn);
  const wanted = boundary * (along[along.length - 1] ?? 0);
  const index = along.findIndex((distance, at) => at >= 1 && distance >= wanted);
  return drawn[index === -1 ? drawn.length - 1 : index] ?? null;
}

/** The lap share at the drawn point nearest a click, or null when the click is off the line. */
export function boundaryAt(drawn: readonly TrackPoint[], click: TrackPoint): number | null {
  const along = distancesAlong(drawn);
  const length = along[along.length - 1] ?? 0;
  let nearest = -1;
  let nearestDistance = Infinity;
  drawn.forEach(([x, z], index) => {
    const distance = Math.hypot(x - click[0], z - click[1]);
    if (distance < nearestDistance) {
      nearest = index;
      nearestDistance = distance;
    }
  });
  if (nearest < 0 || nearestDistance > PICK_RADIUS || length <= 0) {
    return null;
  }
  return (along[nearest] ?? 0) / length;
}
