import type { PointerEvent } from "react";
import { snapPoint } from "@/charts/layers";
import { LayeredCanvas } from "@/charts/LayeredCanvas";
import { readTrackColors } from "@/trackmap/colors";
import type { Point } from "@/trackmap/geometry";
import { paintTrack } from "@/trackmap/painter";
import { projectionOf, rotatePoint, type MapView } from "@/trackmap/projection";
import { drawInWorld } from "@/trackmap/worldPen";
import { drawCar, worldLine } from "./lapLines";
import { fitOf } from "./mapScene";
import { NoPositions } from "./PanelNotes";
import { headOf, useStudy, type LapStudy } from "./study";
import { useStudyDrawing } from "./useStudyDrawing";

const MINIMAP_MARGIN_PX = 8;
const MIN_ROAD_PX = 5;
const ZOOMED_FROM = 1.001;
const PRESS_ZOOM = 3;

function minimapFit(study: LapStudy, width: number, height: number): MapView | null {
  const primary = study.primaryMap ? study.looks.fits.get(study.primaryMap) : undefined;
  return fitOf(study.fitPoints, width, height, MINIMAP_MARGIN_PX, primary?.fit.rotation);
}

/** The primary map's visible area, taken back to the world. */
function visibleArea(study: LapStudy): Point[] | null {
  const id = study.primaryMap;
  const primary = id ? study.looks.fits.get(id) : undefined;
  const look = id ? study.looks.look(id) : undefined;
  if (!primary || !look || look.zoom <= ZOOMED_FROM) {
    return null;
  }
  const { fit, width, height } = primary;
  const following = look.follow && look.zoom > 1.05;
  const car = following ? headOf(study).posA : null;
  const centre = (car && rotatePoint(car, fit.rotation)) || look.centre || fit.centre;
  const projection = projectionOf(
    { ...fit, scale: fit.scale * look.zoom, centre },
    { width, height },
  );
  const corners: Point[] = [
    [0, 0],
    [width, 0],
    [width, height],
    [0, height],
  ];
  return corners.map((corner) => projection.toWorld(corner));
}

let knownTrackColors: ReturnType<typeof readTrackColors> | null = null;

export function MinimapPanel() {
  const study = useStudy();
  const surface = useStudyDrawing((surface, study) => {
    const { size } = surface;
    const fit = minimapFit(study, size.width, size.height);
    if (!fit) {
      surface.clear();
      return;
    }
    const projection = projectionOf(fit, size);
    const { colors } = study;
    const still = [
      study.a,
      study.b,
      study.geometry,
      ...Object.values(colors),
      ...projection.matrix,
    ];
    surface.paintStill(still, (still) => {
      if (study.geometry) {
        knownTrackColors ??= readTrackColors();
        paintTrack(still, study.geometry, projection, knownTrackColors, {
          marks: false,
          minWidthPx: MIN_ROAD_PX,
        });
      }
      drawInWorld(still, projection, (pen) => {
        if (study.b) {
          pen.stroke(worldLine(study.b), colors.b, 1.5);
        }
        pen.stroke(worldLine(study.a), colors.a, 1.5);
      });
    });
    const head = headOf(study);
    // Only what moved on screen is drawn again: the primary map's outline, which follows its look
    // and, while it follows, the car; and the cars.
    const area = visibleArea(study)?.map((point) => snapPoint(projection.toPanel(point))) ?? [];
    const carB = study.b && head.posB ? snapPoint(projection.toPanel(head.posB)) : null;
    const carA = head.posA ? snapPoint(projection.toPanel(head.posA)) : null;
    const drawn = [
      area.length,
      ...area.flat(),
      ...(carB ?? [null, null]),
      ...(carA ?? [null, null]),
    ];
    surface.drawMoving(drawn, (context, mark) => {
      if (area.length > 0) {
        context.strokeStyle = colors.text;
        context.lineWidth = 1;
        context.beginPath();
        area.forEach(([x, y], index) =>
          index === 0 ? context.moveTo(x, y) : context.lineTo(x, y),
        );
        context.closePath();
        context.stroke();
        const [xs, ys] = [area.map(([x]) => x), area.map(([, y]) => y)];
        const [left, top] = [Math.min(...xs), Math.min(...ys)];
        mark({
          x: left - 1,
          y: top - 1,
          width: Math.max(...xs) - left + 2,
          height: Math.max(...ys) - top + 2,
        });
      }
      if (carB) {
        mark(drawCar(context, carB, colors.b, colors.background));
      }
      if (carA) {
        mark(drawCar(context, carA, colors.a, colors.background));
      }
    });
  });

  function onPointerDown(event: PointerEvent<HTMLDivElement>) {
    const id = study.primaryMap;
    const primary = id ? study.looks.fits.get(id) : undefined;
    const fit = minimapFit(study, surface.size.width, surface.size.height);
    if (!id || !primary || !fit) {
      return;
    }
    const box = event.currentTarget.getBoundingClientRect();
    const world = projectionOf(fit, surface.size).toWorld([
      event.clientX - box.left,
      event.clientY - box.top,
    ]);
    const look = study.looks.look(id);
    study.looks.set(id, {
      zoom: Math.max(look.zoom, PRESS_ZOOM),
      centre: rotatePoint(world, primary.fit.rotation),
      follow: false,
    });
  }

  if (!study.hasPositions) {
    return <NoPositions />;
  }
  return <LayeredCanvas surface={surface} className="map-canvas" onPointerDown={onPointerDown} />;
}
