import { useMemo, useState } from "react";
import { useT } from "@/i18n";
import { useCurrentGame, useLive } from "@/state/live";
import { live } from "@/telemetry/live";
import { readTrackColors } from "@/trackmap/colors";
import type { Point } from "@/trackmap/geometry";
import { useTrackGeometry } from "@/trackmap/outlines";
import {
  projectionOf,
  rotatePoint,
  type MapView,
  type PanelSize,
  type Projection,
} from "@/trackmap/projection";
import { useCanvasSurface } from "@/charts/surface";
import { carPosition, useChangeOf, useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { useTick } from "../../runtime/tick";
import { propertySheet } from "../propertySheet";
import { drawCars, drawScenery, MIN_DETAILED_POINTS, type MapLook } from "./drawing";
import { MODES_WITH_TRAIL } from "./colouring";
import { MAP_OPTIONS, type MapOptions } from "./options";
import { MapScene, type Scenery } from "./scene";
import { Trail } from "./trail";
import "./TrackMap.css";

/** A growing trail changes the scenery; at this pace its end still stays under the car's marker. */
const SCENERY_INTERVAL_MS = 100;
const MIN_FOLLOWING_ZOOM = 1.01;

function useOutline(wanted: boolean): MapLook["outline"] {
  const points =
    useLive("session", (session) => (wanted ? session?.track.points : undefined)) ?? [];
  const geometry = useTrackGeometry(
    points.length >= MIN_DETAILED_POINTS ? points : [],
    useCurrentGame().id,
  );
  return useMemo(() => geometry && { geometry, colors: readTrackColors() }, [geometry]);
}

function viewOf(fitted: MapView, position: Point, zoom: number): MapView {
  return zoom > MIN_FOLLOWING_ZOOM && position.every(Number.isFinite)
    ? {
        ...fitted,
        scale: fitted.scale * zoom,
        centre: rotatePoint(position, fitted.rotation, fitted.mirror),
      }
    : fitted;
}

/** What the last frame drew with, kept so that an ordinary frame builds nothing new. */
interface Drawn {
  period: number;
  scene: MapScene | null;
  size: PanelSize | null;
  scenery: Scenery | null;
  view: MapView | null;
  projectedOn: PanelSize | null;
  projection: Projection | null;
  /** What the back canvas shows. */
  painted: {
    scenery: Scenery;
    view: MapView | null;
    outline: MapLook["outline"];
    zoom: number;
  } | null;
}

const sessionId = () => live.session?.sessionId;

/** The scenery has a canvas of its own, so that an ordinary frame only redraws a few dots. */
function TrackMap(options: MapOptions) {
  const t = useT();
  const { palette, zoom } = useWidget();
  const learning = useLive("session", (session) => !session?.track.points.length);
  const outline = useOutline(options.realTrack);
  const [trails] = useState(() => ({ lap: new Trail(), learned: new Trail() }));
  const [drawn] = useState<Drawn>(() => ({
    period: NaN,
    scene: null,
    size: null,
    scenery: null,
    view: null,
    projectedOn: null,
    projection: null,
    painted: null,
  }));
  const scene = useMemo(() => new MapScene(options, palette, trails), [options, palette, trails]);
  const look = useMemo(() => ({ options, palette, outline }), [options, palette, outline]);
  const [back, front] = [useCanvasSurface(), useCanvasSurface()];
  const notice = useLiveElement();
  const newLap = useLapChange();
  const newSession = useChangeOf(sessionId);
  const drawsTrail = MODES_WITH_TRAIL.includes(options.mode);

  useTick((nowMs) => {
    const position = carPosition();
    if (newLap()) {
      trails.lap.clear();
    }
    // Thousands of crumbs a lap, kept only by a map that draws them.
    if (drawsTrail) {
      trails.lap.follow(position);
    }
    // What was driven in another session may be another circuit.
    if (newSession()) {
      trails.learned.clear();
    }
    if (learning) {
      trails.learned.follow(position);
    } else if (trails.learned.crumbs.length > 0) {
      trails.learned.clear();
    }

    const period = Math.floor(nowMs / SCENERY_INTERVAL_MS);
    if (period !== drawn.period || scene !== drawn.scene || back.size !== drawn.size) {
      Object.assign(drawn, { period, scene, size: back.size });
      drawn.scenery = scene.scenery(live.session, back.size);
    }
    const scenery = drawn.scenery;
    const view = scenery?.fitted ? viewOf(scenery.fitted, position, options.zoom) : null;
    if (view !== drawn.view || back.size !== drawn.projectedOn) {
      Object.assign(drawn, { view, projectedOn: back.size });
      drawn.projection = view && projectionOf(view, back.size);
    }
    const { projection } = drawn;
    notice.flag("data-alone", !view);
    const { painted } = drawn;
    if (
      scenery &&
      (painted?.scenery !== scenery ||
        painted.view !== view ||
        painted.outline !== outline ||
        painted.zoom !== zoom)
    ) {
      drawn.painted = { scenery, view, outline, zoom };
      const context = back.begin(zoom);
      if (context && projection) {
        drawScenery(context, projection, scenery, look);
      }
    }
    const context = front.begin(zoom);
    if (context && scenery && projection) {
      drawCars(context, projection, scenery, position, look, front.size);
    }
  });

  return (
    <div className="w-map w-layers w-grow">
      <canvas ref={back.ref} />
      <canvas ref={front.ref} />
      {learning && (
        <div ref={notice.ref} className="w-map-learning">
          <strong>{t("learningTrack")}</strong>
          <span>{t("learningTrack.help")}</span>
        </div>
      )}
    </div>
  );
}

export const trackMap = propertySheet(TrackMap, MAP_OPTIONS);
