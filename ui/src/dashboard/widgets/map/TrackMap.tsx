import { useMemo, useState } from "react";
import { useT } from "@/i18n";
import { useCurrentGame, useLive } from "@/state/live";
import { live } from "@/telemetry/live";
import { readTrackColors } from "@/trackmap/colors";
import type { Point } from "@/trackmap/geometry";
import { useTrackGeometry } from "@/trackmap/outlines";
import { projectionOf, rotatePoint, type MapView } from "@/trackmap/projection";
import { useCanvasSurface } from "@/charts/surface";
import { carPosition, useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { useTick } from "../../runtime/tick";
import { propertySheet } from "../propertySheet";
import { Cached } from "../../runtime/cached";
import { drawCars, drawScenery, MIN_DETAILED_POINTS, type MapLook } from "./drawing";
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

/** The scenery has a canvas of its own, so that an ordinary frame only redraws a few dots. */
function TrackMap(options: MapOptions) {
  const t = useT();
  const { palette, zoom } = useWidget();
  const learning = useLive("session", (session) => !session?.track.points.length);
  const outline = useOutline(options.realTrack);
  const [trails] = useState(() => ({ lap: new Trail(), learned: new Trail() }));
  const [sampled] = useState(() => new Cached<Scenery>());
  const [painted] = useState(() => new Cached<void>());
  const scene = useMemo(() => new MapScene(options, palette, trails), [options, palette, trails]);
  const [back, front] = [useCanvasSurface(), useCanvasSurface()];
  const notice = useLiveElement();
  const newLap = useLapChange();

  useTick((nowMs) => {
    const position = carPosition();
    if (newLap()) {
      trails.lap.clear();
    }
    trails.lap.follow(position);
    if (learning) {
      trails.learned.follow(position);
    } else if (trails.learned.crumbs.length > 0) {
      trails.learned.clear();
    }

    const period = Math.floor(nowMs / SCENERY_INTERVAL_MS);
    const scenery = sampled.get([period, scene, back.size], () =>
      scene.scenery(live.session, back.size),
    );
    const view = scenery.fitted && viewOf(scenery.fitted, position, options.zoom);
    const projection = view && projectionOf(view, back.size);
    const look = { options, palette, outline };
    notice.flag("data-alone", !view);
    painted.get([scenery, view, outline, zoom], () => {
      const context = back.begin(zoom);
      if (context && projection) {
        drawScenery(context, projection, scenery, look);
      }
    });
    const context = front.begin(zoom);
    if (context && projection) {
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
