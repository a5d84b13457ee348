import { clamp } from "@/base/numbers";
import { live } from "@/telemetry/live";
import type { TrackColors } from "@/trackmap/colors";
import type { Point, TrackGeometry } from "@/trackmap/geometry";
import { paintTrack } from "@/trackmap/painter";
import type { PanelSize, Projection } from "@/trackmap/projection";
import { drawInWorld } from "@/trackmap/worldPen";
import { drawDot, drawText } from "@/charts/shapes";
import type { Palette } from "../../theme/palette";
import type { LapLine } from "./lapLine";
import type { MapOptions } from "./options";
import type { Scenery } from "./scene";

/** A track with fewer points is too coarse to place cars on or to look up. */
export const MIN_DETAILED_POINTS = 11;

const START_MARK_PX = 6;
const CAR_OUTLINE_PX = 2;
const MAX_NUMBER_LENGTH = 3;

export interface MapLook {
  options: MapOptions;
  palette: Palette;
  /** The surveyed circuit, drawn in place of the plain line. */
  outline: { geometry: TrackGeometry; colors: TrackColors } | null;
}

export function drawScenery(
  context: CanvasRenderingContext2D,
  projection: Projection,
  { track, line, overlays, sectors }: Scenery,
  { options, palette, outline }: MapLook,
): void {
  if (outline) {
    paintTrack(context, outline.geometry, projection, outline.colors, {
      minWidthPx: Math.max(3, 0.6 * options.lineWidth),
    });
  }
  drawInWorld(context, projection, (pen) => {
    for (const { path, color, widthPx } of outline ? overlays : [line, ...overlays]) {
      pen.stroke(path, color, widthPx);
    }
  });
  if (track && options.showStartFinish) {
    const [x, y] = projection.toPanel(track.pointAt(0));
    context.fillStyle = palette.fg;
    context.fillRect(x - START_MARK_PX / 2, y - START_MARK_PX / 2, START_MARK_PX, START_MARK_PX);
  }
  if (track && options.showSectors) {
    for (const boundary of sectors) {
      drawDot(context, ...projection.toPanel(track.pointAt(boundary)), {
        radius: 4,
        fill: palette.amber,
      });
    }
  }
}

function drawField(
  context: CanvasRenderingContext2D,
  projection: Projection,
  track: LapLine,
  position: Point,
  { options, palette }: MapLook,
) {
  // The game measures laps from its own start line, which need not be where our line begins.
  const offset = track.fractionNear(position) - live.readId("timing.lapProgress") || 0;
  const ownPlace = live.standings.find((car) => car.player)?.position ?? 0;
  const radius = Math.max(5, 0.85 * options.markerSize);
  for (const car of live.standings) {
    if (car.player || car.out || car.inPit || car.lapFraction == null) {
      continue;
    }
    const [x, y] = projection.toPanel(track.pointAt(car.lapFraction + offset));
    const caption = (car.number || String(car.position)).slice(0, MAX_NUMBER_LENGTH);
    drawDot(context, x, y, {
      radius,
      fill: car.position < ownPlace ? palette.amber : palette.blue,
      outline: "#000",
    });
    drawText(context, caption, x, y + 0.5, { sizePx: radius * 1.5, color: "#000" });
  }
}

export function drawCars(
  context: CanvasRenderingContext2D,
  projection: Projection,
  { track }: Scenery,
  position: Point,
  look: MapLook,
  panel: PanelSize,
): void {
  const { showField, markerSize, markerColor } = look.options;
  if (
    showField &&
    track &&
    track.points.length >= MIN_DETAILED_POINTS &&
    live.standings.length > 1
  ) {
    drawField(context, projection, track, position, look);
  }
  // The scenery is fitted a moment behind the car, which on a line still being learned runs ahead
  // of it; the marker stays whole at the edge of the panel.
  const [x, y] = projection.toPanel(position);
  const edge = markerSize + CAR_OUTLINE_PX;
  drawDot(context, clamp(x, edge, panel.width - edge), clamp(y, edge, panel.height - edge), {
    radius: markerSize,
    fill: markerColor,
    outline: look.palette.fg,
    outlineWidth: CAR_OUTLINE_PX,
  });
}
