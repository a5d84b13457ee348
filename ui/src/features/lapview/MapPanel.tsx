import { useRef, useState, type PointerEvent, type WheelEvent } from "react";
import { snapPoint, type LayeredSurface } from "@/charts/layers";
import { LayeredCanvas } from "@/charts/LayeredCanvas";
import { drawDot } from "@/charts/shapes";
import { IconButton, Segmented } from "@/controls";
import { useT } from "@/i18n";
import { paintBoardChips } from "@/trackmap/boardChips";
import { readTrackColors } from "@/trackmap/colors";
import { paintTrack } from "@/trackmap/painter";
import type { Point } from "@/trackmap/geometry";
import { QualityBadge } from "@/trackmap/QualityBadge";
import { drawInWorld } from "@/trackmap/worldPen";
import { cornerMarks } from "./corners";
import { drawCar, lapLines, strokeLap, worldLine, type LineMode } from "./lapLines";
import {
  cornerLook,
  nearestFraction,
  pointAtFraction,
  sceneOf,
  shownLaps,
  zoomLook,
  type MapOptions,
  type Scene,
} from "./mapScene";
import { NoPositions, PhaseLegend } from "./PanelNotes";
import { FITTED_LOOK, headOf, useStudy, type LapStudy } from "./study";
import type { PreparedTrace } from "./trace";
import { useStudyDrawing } from "./useStudyDrawing";
import "./MapPanel.css";

const BUTTON_ZOOM = 1.6;
const WHEEL_ZOOM_PER_PX = 0.0015;
const DRAG_FROM_PX = 3;
const MARKER_REACH_PX = 14;
const LINE_REACH_PX = 22;
const MARKER_CULL_PX = 20;
const LABELS_FROM_ZOOM = 1.4;
const MIN_ROAD_PX = 6;

export interface MapPanelOptions extends MapOptions {
  lines: LineMode;
}

interface MapPanelProps {
  id: string;
  options: MapPanelOptions;
  onOptions(options: MapPanelOptions): void;
}

function drawTriangle(
  context: CanvasRenderingContext2D,
  [x, y]: Point,
  pointing: "up" | "down",
  color: string,
  outline: string,
) {
  const half = 7.5;
  const tip = pointing === "down" ? half : -half;
  context.beginPath();
  context.moveTo(x - half, y - tip);
  context.lineTo(x + half, y - tip);
  context.lineTo(x, y + tip);
  context.closePath();
  context.fillStyle = color;
  context.fill();
  context.strokeStyle = outline;
  context.lineWidth = 2;
  context.stroke();
}

/** Everything but the cars, which alone move while the view stays. */
function drawStill(
  context: CanvasRenderingContext2D,
  study: LapStudy,
  scene: Scene,
  options: MapPanelOptions,
  size: { width: number; height: number },
  zoom: number,
) {
  const { projection } = scene;
  const { colors } = study;
  const shown = shownLaps(study, options);
  const { reference } = shown;
  if (study.geometry) {
    paintTrack(context, study.geometry, projection, trackColors(), {
      labels: zoom >= LABELS_FROM_ZOOM,
      minWidthPx: MIN_ROAD_PX,
    });
  } else {
    const width = Math.max(10, Math.min(14 * projection.scale, 120));
    drawInWorld(context, projection, (pen) => pen.stroke(worldLine(reference), colors.road, width));
  }
  paintBoardChips(context, study.boards, projection);
  const start = pointAtFraction(reference, 0);
  if (start) {
    const [x, y] = projection.toPanel(start);
    context.fillStyle = colors.text;
    context.fillRect(x - 2, y - 2, 4, 4);
  }
  const lineWidth = Math.min(5, 2.5 + Math.log2(Math.max(1, zoom)));
  const [offsetX, offsetY] = [projection.matrix[4], projection.matrix[5]];
  const laps: [PreparedTrace | null, string][] = [
    [shown.b ? study.b : null, colors.b],
    [shown.a ? study.a : null, colors.a],
  ];
  context.save();
  context.translate(offsetX, offsetY);
  for (const [trace, color] of laps) {
    if (trace) {
      strokeLap(
        context,
        lapLines(trace, projection.matrix),
        options.lines,
        color,
        colors,
        lineWidth,
      );
    }
  }
  context.restore();

  drawCornerNumbers(context, study, reference, projection, size);
  if (study.focus) {
    drawFocusMarks(context, study.focus, laps, projection, colors.background);
  }
}

/** The number of every corner at its start, the focused one filled; those out of sight are not. */
function drawCornerNumbers(
  context: CanvasRenderingContext2D,
  study: LapStudy,
  reference: PreparedTrace,
  projection: Scene["projection"],
  size: { width: number; height: number },
) {
  const { colors } = study;
  for (const corner of study.corners) {
    const point = pointAtFraction(reference, corner.startM / study.a.len);
    if (!point) {
      continue;
    }
    const [x, y] = projection.toPanel(point);
    const outside =
      x < -MARKER_CULL_PX ||
      y < -MARKER_CULL_PX ||
      x > size.width + MARKER_CULL_PX ||
      y > size.height + MARKER_CULL_PX;
    if (outside) {
      continue;
    }
    const focused = study.focus?.zone === corner.zone;
    drawDot(context, x, y, {
      radius: focused ? 11 : 9,
      fill: focused ? colors.text : colors.background,
      outline: colors.text,
      outlineWidth: 1.5,
    });
    context.font = "700 10px Inter, system-ui, sans-serif";
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillStyle = focused ? colors.background : colors.text;
    context.fillText(String(corner.zone), x, y + 0.5);
  }
}

/** Where each shown lap brakes, meets the apex and opens the throttle in the focused corner. */
function drawFocusMarks(
  context: CanvasRenderingContext2D,
  focus: NonNullable<LapStudy["focus"]>,
  laps: readonly [PreparedTrace | null, string][],
  projection: Scene["projection"],
  background: string,
) {
  for (const [trace, color] of laps) {
    if (!trace) {
      continue;
    }
    const marks = cornerMarks(trace, focus);
    const at = (fraction: number | null) => {
      const point = fraction === null ? null : pointAtFraction(trace, fraction);
      return point && projection.toPanel(point);
    };
    const [brake, apex, throttle] = [at(marks.brake), at(marks.apex), at(marks.throttle)];
    if (brake) {
      drawTriangle(context, brake, "down", color, background);
    }
    if (apex) {
      drawDot(context, apex[0], apex[1], { radius: 6, fill: color, outline: color });
    }
    if (throttle) {
      drawTriangle(context, throttle, "up", color, background);
    }
  }
}

function drawMap(
  surface: LayeredSurface,
  study: LapStudy,
  scene: Scene,
  options: MapPanelOptions,
  size: { width: number; height: number },
  zoom: number,
) {
  const { projection } = scene;
  const { colors } = study;
  const shown = shownLaps(study, options);
  // What the still part is drawn from; the study as a whole changes more often than these.
  const { a, b, geometry, boards, corners, focus } = study;
  const drawnFrom = [a, b, geometry, boards, corners, focus, ...Object.values(colors)];
  const still = [...drawnFrom, ...projection.matrix, options.lines, options.laps, zoom];
  surface.paintStill(still, (context) => drawStill(context, study, scene, options, size, zoom));
  const head = headOf(study);
  const [carB, carA] = [shown.b ? head.posB : null, shown.a ? head.posA : null].map(
    (position) => position && snapPoint(projection.toPanel(position)),
  );
  surface.drawMoving([...(carB ?? [null, null]), ...(carA ?? [null, null])], (context, mark) => {
    const cars: [Point | null | undefined, string, string][] = [
      [carB, colors.b, "B"],
      [carA, colors.a, "A"],
    ];
    for (const [pixel, color, letter] of cars) {
      if (pixel) {
        mark(drawCar(context, pixel, color, colors.background, letter));
      }
    }
  });
}

let knownTrackColors: ReturnType<typeof readTrackColors> | null = null;
/** Read once per page: the theme does not change under a replay. */
function trackColors() {
  knownTrackColors ??= readTrackColors();
  return knownTrackColors;
}

export function MapPanel({ id, options, onOptions }: MapPanelProps) {
  const t = useT();
  const study = useStudy();
  const [follow, setFollow] = useState(study.looks.look(id).follow);
  const framed = useRef({ focus: null as unknown, fitKey: "" });
  const scene = useRef<Scene | null>(null);
  const pointers = useRef(new Map<number, Point>());
  const press = useRef<{ at: Point; moved: boolean } | null>(null);

  const surface = useStudyDrawing(
    (surface, study) => {
      const { size } = surface;
      const shown = shownLaps(study, options);
      let look = study.looks.look(id);
      const current = sceneOf(study, shown, look, size);
      if (!current) {
        scene.current = null;
        surface.clear();
        return;
      }
      study.looks.fits.set(id, { fit: current.fit, ...size });
      // Focusing a corner frames it, again when the panel's size changes; clearing it shows all.
      const fitKey = `${size.width}x${size.height}|${current.fit.scale}`;
      const framing = framed.current;
      if (framing.focus !== study.focus || (study.focus && framing.fitKey !== fitKey)) {
        const hadFocus = framing.focus !== null;
        framing.focus = study.focus;
        framing.fitKey = fitKey;
        if (study.focus) {
          look = cornerLook(shown.reference, study.focus, current.fit, size) ?? look;
        } else if (hadFocus) {
          look = { ...FITTED_LOOK, follow: look.follow };
        }
        study.looks.set(id, look);
      }
      const final = sceneOf(study, shown, look, size);
      scene.current = final;
      if (final) {
        drawMap(surface, study, final, options, size, look.zoom);
      }
      // The bench's own map draws first, and the minimap frames itself by it.
    },
    { leads: study.primaryMap === id },
  );

  function setLook(look: ReturnType<LapStudy["looks"]["look"]>) {
    study.looks.set(id, look);
    setFollow(look.follow);
  }

  function pixelOf(event: { clientX: number; clientY: number; currentTarget: Element }): Point {
    const box = event.currentTarget.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  }

  function zoomBy(factor: number, pixel?: Point) {
    if (scene.current) {
      setLook(zoomLook(study.looks.look(id), scene.current, factor, surface.size, pixel));
    }
  }

  function onWheel(event: WheelEvent<HTMLDivElement>) {
    zoomBy(Math.exp(-event.deltaY * WHEEL_ZOOM_PER_PX), pixelOf(event));
  }

  function onPointerDown(event: PointerEvent<HTMLDivElement>) {
    event.currentTarget.setPointerCapture?.(event.pointerId);
    pointers.current.set(event.pointerId, pixelOf(event));
    press.current = pointers.current.size === 1 ? { at: pixelOf(event), moved: false } : null;
  }

  function onPointerMove(event: PointerEvent<HTMLDivElement>) {
    const before = pointers.current.get(event.pointerId);
    if (!before || !scene.current) {
      return;
    }
    const pixel = pixelOf(event);
    pointers.current.set(event.pointerId, pixel);
    const look = study.looks.look(id);
    if (pointers.current.size === 2) {
      const [first, second] = [...pointers.current.values()] as [Point, Point];
      const other = first === pixel ? second : first;
      const [old, now] = [
        Math.hypot(before[0] - other[0], before[1] - other[1]),
        Math.hypot(pixel[0] - other[0], pixel[1] - other[1]),
      ];
      if (old > 0 && now > 0) {
        zoomBy(now / old, [(pixel[0] + other[0]) / 2, (pixel[1] + other[1]) / 2]);
      }
      return;
    }
    const pressed = press.current;
    if (!pressed) {
      return;
    }
    const far = Math.hypot(pixel[0] - pressed.at[0], pixel[1] - pressed.at[1]) >= DRAG_FROM_PX;
    pressed.moved ||= far;
    if (pressed.moved && look.zoom > 1) {
      const scale = scene.current.view.scale;
      const [x, y] = scene.current.view.centre;
      setLook({
        ...look,
        centre: [x - (pixel[0] - before[0]) / scale, y - (pixel[1] - before[1]) / scale],
        follow: false,
      });
    }
  }

  function onPointerUp(event: PointerEvent<HTMLDivElement>) {
    pointers.current.delete(event.pointerId);
    const pressed = press.current;
    press.current = null;
    if (pressed && !pressed.moved && scene.current) {
      click(pressed.at, scene.current);
    }
  }

  function click(pixel: Point, current: Scene) {
    const { reference } = shownLaps(study, options);
    for (const corner of study.corners) {
      const point = pointAtFraction(reference, corner.startM / study.a.len);
      const [x, y] = point ? current.projection.toPanel(point) : [Infinity, Infinity];
      if (Math.hypot(x - pixel[0], y - pixel[1]) <= MARKER_REACH_PX) {
        study.setFocus(corner);
        return;
      }
    }
    const fraction = nearestFraction(reference, current.projection, pixel, LINE_REACH_PX);
    if (fraction !== null) {
      study.seekFraction(fraction);
    }
  }

  if (!study.hasPositions) {
    return <NoPositions />;
  }
  const look = () => study.looks.look(id);
  return (
    <div className="map-panel">
      <LayeredCanvas
        surface={surface}
        className="map-canvas"
        onWheel={onWheel}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={(event) => pointers.current.delete(event.pointerId)}
      />
      <div className="map-tools">
        <Segmented<LineMode>
          label={t("map.lines")}
          value={options.lines}
          onChange={(lines) => onOptions({ ...options, lines })}
          options={[
            { value: "styles", label: t("map.lines.styles") },
            { value: "colors", label: t("map.lines.colors") },
            { value: "plain", label: t("map.lines.plain") },
          ]}
        />
        <IconButton icon="ZoomIn" label={t("map.zoomIn")} onClick={() => zoomBy(BUTTON_ZOOM)} />
        <IconButton
          icon="ZoomOut"
          label={t("map.zoomOut")}
          onClick={() => zoomBy(1 / BUTTON_ZOOM)}
        />
        <IconButton
          icon="Maximize"
          label={t("map.wholeTrack")}
          onClick={() => setLook({ ...FITTED_LOOK, follow: look().follow })}
        />
        <IconButton
          icon="LocateFixed"
          label={t("map.followA")}
          active={follow}
          onClick={() => setLook({ ...look(), follow: !follow })}
        />
      </div>
      <div className="map-foot">
        <PhaseLegend mode={options.lines} />
        {study.geometry && <QualityBadge quality={study.geometry.quality} />}
      </div>
    </div>
  );
}
