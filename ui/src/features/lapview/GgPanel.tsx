import { snapPoint } from "@/charts/layers";
import { LayeredCanvas } from "@/charts/LayeredCanvas";
import { drawDot } from "@/charts/shapes";
import { Stamps } from "@/charts/stamps";
import { useT } from "@/i18n";
import type { Point } from "@/trackmap/geometry";
import { headOf, useStudy, type LapStudy } from "./study";
import { valueAt, type PreparedTrace } from "./trace";
import { useStudyDrawing } from "./useStudyDrawing";

/** Values from this on are spikes of the physics, left out of the scale. */
const SPIKE_G = 6;
const MARGIN_PX = 8;
const DOT_RADIUS_PX = 5;
const dotStamps = new Stamps(DOT_RADIUS_PX + 2);

const scales = new WeakMap<PreparedTrace, number>();

/** The largest G of the lap below the spikes, once per lap. */
function largestG(trace: PreparedTrace): number {
  let largest = scales.get(trace);
  if (largest !== undefined) {
    return largest;
  }
  largest = 1;
  for (const values of [trace.gLat, trace.gLong]) {
    for (let index = 0; index < values.length; index++) {
      const g = Math.abs(values[index] ?? NaN);
      if (g < SPIKE_G && g > largest) {
        largest = g;
      }
    }
  }
  scales.set(trace, largest);
  return largest;
}

/** At least 1 G, rounded up to the next half. */
export function ggScale(traces: readonly PreparedTrace[]): number {
  return Math.ceil(Math.max(1, ...traces.map(largestG)) * 2) / 2;
}

const hasG = (trace: PreparedTrace | null) =>
  Boolean(trace?.channels.has("motion.gLateral") && trace.channels.has("motion.gLongitudinal"));

/** Every point of both laps, B under A. */
function drawCloud(
  context: CanvasRenderingContext2D,
  study: LapStudy,
  centreX: number,
  centreY: number,
  perG: number,
) {
  context.save();
  context.globalAlpha = 0.35;
  const laps: [PreparedTrace | null, string][] = [
    [study.b, study.colors.b],
    [study.a, study.colors.a],
  ];
  for (const [trace, color] of laps) {
    if (!trace) {
      continue;
    }
    context.fillStyle = color;
    for (let index = 0; index < trace.gLat.length; index++) {
      const [lateral, longitudinal] = [trace.gLat[index] ?? NaN, trace.gLong[index] ?? NaN];
      if (Number.isFinite(lateral) && Number.isFinite(longitudinal)) {
        context.fillRect(centreX + lateral * perG - 1, centreY - longitudinal * perG - 1, 2, 2);
      }
    }
  }
  context.restore();
}

export function GgPanel() {
  const t = useT();
  const study = useStudy();
  const surface = useStudyDrawing((surface, study) => {
    const { width, height } = surface.size;
    const scale = ggScale([study.a, ...(study.b ? [study.b] : [])]);
    const radius = Math.min(width, height) / 2 - MARGIN_PX;
    if (radius <= 0) {
      surface.clear();
      return;
    }
    const perG = radius / scale;
    const [centreX, centreY] = [width / 2, height / 2];
    const { colors } = study;
    surface.paintStill([study.a, study.b, ...Object.values(colors)], (still) => {
      still.strokeStyle = colors.grid;
      still.lineWidth = 1;
      still.font = "9px Inter, system-ui, sans-serif";
      still.fillStyle = colors.muted;
      still.textAlign = "left";
      still.textBaseline = "bottom";
      for (let g = 1; g <= scale; g++) {
        still.beginPath();
        still.arc(centreX, centreY, g * perG, 0, 2 * Math.PI);
        still.stroke();
        still.fillText(`${g}G`, centreX + g * perG * 0.71 + 2, centreY - g * perG * 0.71);
      }
      still.beginPath();
      still.moveTo(centreX - radius, centreY);
      still.lineTo(centreX + radius, centreY);
      still.moveTo(centreX, centreY - radius);
      still.lineTo(centreX, centreY + radius);
      still.stroke();
      drawCloud(still, study, centreX, centreY, perG);
    });
    const head = headOf(study);
    const now: [PreparedTrace | null, typeof head.atA][] = [
      [study.b, head.atB],
      [study.a, head.atA],
    ];
    const [dotB, dotA] = now.map(([trace, at]) => {
      const [lateral, longitudinal] = trace
        ? [valueAt(trace.gLat, at), valueAt(trace.gLong, at)]
        : [NaN, NaN];
      return Number.isFinite(lateral) && Number.isFinite(longitudinal)
        ? snapPoint([centreX + lateral * perG, centreY - longitudinal * perG])
        : null;
    });
    surface.drawMoving([...(dotB ?? [null, null]), ...(dotA ?? [null, null])], (context, mark) => {
      const dots: [Point | null | undefined, string][] = [
        [dotB, colors.b],
        [dotA, colors.a],
      ];
      for (const [dot, color] of dots) {
        if (dot) {
          const outline = colors.background;
          const box = dotStamps.stamp(context, `${color}|${outline}`, dot[0], dot[1], (pen) =>
            drawDot(pen, 0, 0, { radius: DOT_RADIUS_PX, fill: color, outline, outlineWidth: 1.5 }),
          );
          mark(box);
        }
      }
    });
  });
  if (!hasG(study.a) && !hasG(study.b)) {
    return <p className="panel-note muted">{t("gg.none")}</p>;
  }
  return <LayeredCanvas surface={surface} className="map-canvas" />;
}
