import { clamp } from "@/base/numbers";
import type { TrackColors } from "./colors";
import { centreLine, roadQuads, type TrackGeometry } from "./geometry";
import { kerbRuns } from "./kerbs";
import type { Projection } from "./projection";
import { surfaceTiles } from "./surfaceTiles";
import { drawInWorld, worldPath, type WorldPen } from "./worldPen";

export interface PaintOptions {
  labels?: boolean;
  /** Keeps the road at least this wide when the map is zoomed far out. */
  minWidthPx?: number;
  /** Grass, sand, dirt and kerbs; on unless false. */
  marks?: boolean;
}

const TYPICAL_ROAD_WIDTH_M = 10;
/** Pixels per metre below which kerbs would only be specks. */
const MIN_KERB_SCALE = 0.6;
const SURFACE_OPACITY = 0.85;

function buildPaths(geometry: TrackGeometry) {
  return {
    runoff: geometry.runoff
      .filter((area) => area.length >= 3)
      .map((area) => worldPath([area], true)),
    road: worldPath(roadQuads(geometry), true),
    centre: worldPath([centreLine(geometry)], geometry.closed),
    edges: worldPath([geometry.left, geometry.right], geometry.closed),
    kerbs: worldPath(kerbRuns(geometry)),
    walls: worldPath(geometry.walls),
  };
}

const builtPaths = new WeakMap<TrackGeometry, ReturnType<typeof buildPaths>>();

function paintSurfaces(
  context: CanvasRenderingContext2D,
  geometry: TrackGeometry,
  colors: TrackColors,
) {
  context.save();
  context.globalAlpha *= SURFACE_OPACITY;
  context.imageSmoothingEnabled = true;
  for (const { image, x, z, sizeM } of surfaceTiles(geometry, colors)) {
    context.drawImage(image, x, z, sizeM, sizeM);
  }
  context.restore();
}

function paintKerbs(
  context: CanvasRenderingContext2D,
  pen: WorldPen,
  kerbs: Path2D,
  scale: number,
  colors: TrackColors,
) {
  const widthPx = clamp(1.2 * scale, 2, 12);
  context.save();
  context.lineCap = "butt";
  pen.stroke(kerbs, colors.kerbA, widthPx);
  context.setLineDash([Math.max(3, 1.6 * scale) / scale]);
  pen.stroke(kerbs, colors.kerbB, widthPx);
  context.restore();
}

function paintLabels(
  context: CanvasRenderingContext2D,
  geometry: TrackGeometry,
  projection: Projection,
  color: string,
) {
  context.save();
  context.font = "500 10px Inter, system-ui, sans-serif";
  context.textAlign = "left";
  context.textBaseline = "middle";
  context.fillStyle = color;
  for (const label of geometry.labels) {
    const [x, y] = projection.toPanel([label.x, label.z]);
    context.fillText(label.name, x + 8, y);
  }
  context.restore();
}

/** Draws a circuit: run-off, surfaces, road, edges, kerbs, walls and names. Cheap to call per frame. */
export function paintTrack(
  context: CanvasRenderingContext2D,
  geometry: TrackGeometry,
  projection: Projection,
  colors: TrackColors,
  { labels = false, minWidthPx = 0, marks = true }: PaintOptions = {},
): void {
  const paths = builtPaths.get(geometry) ?? buildPaths(geometry);
  builtPaths.set(geometry, paths);
  const { scale } = projection;
  drawInWorld(context, projection, (pen) => {
    paths.runoff.forEach((area) => pen.fill(area, colors.runoff));
    if (marks) {
      paintSurfaces(context, geometry, colors);
    }
    pen.fill(paths.road, colors.road);
    pen.stroke(paths.road, colors.road, 0.6);
    if (scale * TYPICAL_ROAD_WIDTH_M < minWidthPx) {
      pen.stroke(paths.centre, colors.road, minWidthPx);
    }
    pen.stroke(paths.edges, colors.edge, clamp(scale * 0.25, 0.6, 1.5));
    if (marks && scale >= MIN_KERB_SCALE) {
      paintKerbs(context, pen, paths.kerbs, scale, colors);
    }
    pen.stroke(paths.walls, colors.wall, clamp(scale * 0.6, 1, 3));
  });
  if (labels) {
    paintLabels(context, geometry, projection, colors.label);
  }
}
