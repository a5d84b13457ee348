import { drawDot } from "@/charts/shapes";
import { useT } from "@/i18n";
import { headOf, useStudy, type LapStudy } from "./study";
import { valueAt, type PreparedTrace } from "./trace";
import { useStudyDrawing } from "./useStudyDrawing";

/** Values from this on are spikes of the physics, left out of the scale. */
const SPIKE_G = 6;
const MARGIN_PX = 8;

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

/** Tens of thousands of points: drawn once per size into an image, then copied each frame. */
const clouds = new WeakMap<LapStudy, { key: string; image: HTMLCanvasElement }>();

function cloudOf(study: LapStudy, width: number, height: number, ratio: number) {
  const key = `${width}x${height}@${ratio}|${study.colors.a}|${study.colors.b}`;
  const known = clouds.get(study);
  if (known?.key === key) {
    return known.image;
  }
  const image = document.createElement("canvas");
  image.width = Math.ceil(width * ratio);
  image.height = Math.ceil(height * ratio);
  const context = image.getContext("2d");
  if (context) {
    context.scale(ratio, ratio);
    const scale = ggScale([study.a, ...(study.b ? [study.b] : [])]);
    const perG = (Math.min(width, height) / 2 - MARGIN_PX) / scale;
    const [centreX, centreY] = [width / 2, height / 2];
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
  }
  clouds.set(study, { key, image });
  return image;
}

export function GgPanel() {
  const t = useT();
  const study = useStudy();
  const surface = useStudyDrawing((context, { width, height }, study) => {
    const scale = ggScale([study.a, ...(study.b ? [study.b] : [])]);
    const radius = Math.min(width, height) / 2 - MARGIN_PX;
    if (radius <= 0) {
      return;
    }
    const perG = radius / scale;
    const [centreX, centreY] = [width / 2, height / 2];
    const { colors } = study;
    context.strokeStyle = colors.grid;
    context.lineWidth = 1;
    context.font = "9px Inter, system-ui, sans-serif";
    context.fillStyle = colors.muted;
    context.textAlign = "left";
    context.textBaseline = "bottom";
    for (let g = 1; g <= scale; g++) {
      context.beginPath();
      context.arc(centreX, centreY, g * perG, 0, 2 * Math.PI);
      context.stroke();
      context.fillText(`${g}G`, centreX + g * perG * 0.71 + 2, centreY - g * perG * 0.71);
    }
    context.beginPath();
    context.moveTo(centreX - radius, centreY);
    context.lineTo(centreX + radius, centreY);
    context.moveTo(centreX, centreY - radius);
    context.lineTo(centreX, centreY + radius);
    context.stroke();
    context.drawImage(cloudOf(study, width, height, context.getTransform().a), 0, 0, width, height);
    const head = headOf(study);
    const now: [PreparedTrace | null, typeof head.atA, string][] = [
      [study.b, head.atB, colors.b],
      [study.a, head.atA, colors.a],
    ];
    for (const [trace, at, color] of now) {
      const [lateral, longitudinal] = trace
        ? [valueAt(trace.gLat, at), valueAt(trace.gLong, at)]
        : [NaN, NaN];
      if (Number.isFinite(lateral) && Number.isFinite(longitudinal)) {
        drawDot(context, centreX + lateral * perG, centreY - longitudinal * perG, {
          radius: 5,
          fill: color,
          outline: colors.background,
          outlineWidth: 1.5,
        });
      }
    }
  });
  if (!hasG(study.a) && !hasG(study.b)) {
    return <p className="panel-note muted">{t("gg.none")}</p>;
  }
  return <canvas ref={surface.ref} className="map-canvas" />;
}
