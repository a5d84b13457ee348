import { fixedIn } from "@/telemetry/decimalMark";
import { useMemo, useRef } from "react";
import { live } from "@/telemetry/live";
import { drawDot, drawText } from "@/charts/shapes";
import type { Size } from "../../document/types";
import { useCanvas, useStaticLayer } from "../../runtime/canvas";
import { useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import type { Palette } from "../../theme/palette";
import { TimeSeries } from "../general/timeSeries";
import * as option from "../options";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  scale: option.select({ en: "Scale", pt: "Escala" }, "auto", [
    ["auto", { en: "Auto", pt: "Auto" }],
    ["fixed", { en: "Fixed", pt: "Fixa" }],
  ]),
  maxG: option.when(
    "scale",
    "fixed",
    option.number({ en: "Max G", pt: "G máximo" }, 2.5, { min: 0.5, max: 6, step: 0.5 }),
  ),
  trail: option.select({ en: "Trail", pt: "Rastro" }, "short", [
    ["none", { en: "Current dot", pt: "Ponto atual" }],
    ["short", { en: "Short trail", pt: "Rastro curto" }],
    ["lap", { en: "Full lap", pt: "Volta inteira" }],
  ]),
  trailSeconds: option.when(
    "trail",
    "short",
    option.number({ en: "Trail length (s)", pt: "Duração do rastro (s)" }, 2, {
      min: 0.5,
      max: 20,
      step: 0.5,
    }),
  ),
  dotColor: option.color({ en: "Dot color", pt: "Cor do ponto" }, "$red"),
  showLabels: option.bool({ en: "Grid labels", pt: "Rótulos da grade" }, true),
};

const LATERAL = 0;
const LONGITUDINAL = 1;
const LAP_TRAIL_POINTS = 12_000;
const RING_STEP_G = 0.5;
const PEAK_DECAY = 0.9995;
/** A crash can read hundreds of G, which would take minutes to decay and bury the plot in rings. */
const MAX_PEAK_G = 10;
/** The trail fades in this many strokes, where one for each point would be far too slow. */
const FADE_STEPS = 8;
const EDGE_PX = 6;

const radiusOf = (width: number, height: number) =>
  Math.max(0, Math.min(width, height) / 2 - EDGE_PX);

/** Rings, axes and the scale, which change only with the scale and the size. */
function drawBackdrop(
  context: CanvasRenderingContext2D,
  { width, height }: Size,
  scaleG: number,
  showLabels: boolean,
  palette: Palette,
  language: string,
) {
  const radius = radiusOf(width, height);
  context.translate(width / 2, height / 2);
  context.beginPath();
  for (let ring = RING_STEP_G; ring <= scaleG; ring += RING_STEP_G) {
    if (!Number.isInteger(ring)) {
      context.moveTo((ring / scaleG) * radius, 0);
      context.arc(0, 0, (ring / scaleG) * radius, 0, 2 * Math.PI);
    }
  }
  context.strokeStyle = palette.grid;
  context.lineWidth = 1;
  context.stroke();
  context.beginPath();
  for (let ring = 1; ring <= scaleG; ring++) {
    context.moveTo((ring / scaleG) * radius, 0);
    context.arc(0, 0, (ring / scaleG) * radius, 0, 2 * Math.PI);
  }
  context.moveTo(-radius, 0);
  context.lineTo(radius, 0);
  context.moveTo(0, -radius);
  context.lineTo(0, radius);
  context.strokeStyle = palette.tick;
  context.stroke();
  if (showLabels) {
    const sizePx = Math.max(12, radius * 0.11);
    drawText(context, `${fixedIn(language, scaleG, 1)} G`, 6, sizePx - radius, {
      sizePx,
      color: palette.label,
      align: "left",
    });
  }
}

function drawTrail(
  context: CanvasRenderingContext2D,
  points: TimeSeries,
  pxPerG: number,
  color: string,
) {
  const last = points.length - 1;
  context.strokeStyle = color;
  context.lineWidth = 2;
  for (let step = 0; step < FADE_STEPS; step++) {
    context.globalAlpha = 0.15 + (0.6 * (step + 1)) / FADE_STEPS;
    context.beginPath();
    for (
      let point = Math.floor((last * step) / FADE_STEPS);
      point <= (last * (step + 1)) / FADE_STEPS;
      point++
    ) {
      context.lineTo(
        points.value(LATERAL, point) * pxPerG,
        points.value(LONGITUDINAL, point) * pxPerG,
      );
    }
    context.stroke();
  }
  context.globalAlpha = 1;
}

function GgCircle({
  scale,
  maxG,
  trail,
  trailSeconds,
  dotColor,
  showLabels,
}: option.Options<typeof OPTIONS>) {
  const { palette, language } = useWidget();
  const capacity = { none: 1, short: Math.round(trailSeconds * 60), lap: LAP_TRAIL_POINTS }[trail];
  const points = useMemo(() => new TimeSeries(2, capacity), [capacity]);
  const peakG = useRef(1.5);
  const newLap = useLapChange();
  const backdrop = useStaticLayer(drawBackdrop);

  const canvas = useCanvas((context, { width, height }, nowMs) => {
    const lateral = live.readId("motion.gLateral");
    const longitudinal = live.readId("motion.gLongitudinal");
    if (newLap() && trail === "lap") {
      points.clear();
    }
    if (Number.isFinite(lateral + longitudinal)) {
      points.push(nowMs, (axis) => (axis === LATERAL ? lateral : longitudinal));
      peakG.current = Math.min(
        MAX_PEAK_G,
        Math.max(peakG.current * PEAK_DECAY, Math.abs(lateral), Math.abs(longitudinal), 1),
      );
    }
    const scaleG = scale === "fixed" ? maxG : Math.ceil(peakG.current / RING_STEP_G) * RING_STEP_G;
    backdrop.paint(scaleG, showLabels, palette, language);
    const pxPerG = radiusOf(width, height) / scaleG;
    context.translate(width / 2, height / 2);
    drawTrail(context, points, pxPerG, palette.red);
    drawDot(context, lateral * pxPerG, longitudinal * pxPerG, {
      radius: 5,
      fill: dotColor,
      outline: palette.fg,
      outlineWidth: 1.5,
    });
  });
  return (
    <div className="w-layers w-grow">
      <canvas ref={backdrop.ref} />
      <canvas ref={canvas} />
    </div>
  );
}

export const gg = propertySheet(GgCircle, OPTIONS);
