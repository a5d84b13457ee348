import { useEffect, useRef, type MouseEvent } from "react";
import { clamp } from "@/base/numbers";
import type { LapComparison } from "@/bridge/methods/laps";
import { bandScale, seriesPath } from "@/charts/series";
import { useLanguage, useT } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";
import { useSettings } from "@/settings/store";
import { conversionOf } from "@/telemetry/units";
import { usePlayhead } from "../../lapview/playhead";
import { zoneDeltaMs } from "./reasons";
import "./CompareChart.css";

const WIDTH = 900;
const HEIGHT = 300;
const LEFT = 4;
const PLOT = 892;
const ZONE_M = 60;
const MIN_DELTA_SCALE_MS = 100;

const BANDS = {
  speed: [4, 134],
  throttle: [142, 176],
  brake: [182, 216],
  delta: [222, 292],
} as const;

interface CompareChartProps {
  comparison: LapComparison;
  names: readonly [string, string];
}

/** Speed, pedals and the time difference of both laps along lap A. */
export function CompareChart({ comparison, names }: CompareChartProps) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const playhead = useRef<SVGLineElement>(null);
  const lengthM = comparison.lengthM[0] > 0 ? comparison.lengthM[0] : 1;
  const { points, zones } = comparison;
  const x = (m: number) => LEFT + (m / lengthM) * PLOT;
  const along = { x: (index: number) => x(points[index]?.m ?? 0) };
  const topSpeed = Math.max(
    1,
    ...points.flatMap((point) =>
      point.speed.filter((speed): speed is number => Number.isFinite(speed)),
    ),
  );
  const largestDelta = Math.max(
    MIN_DELTA_SCALE_MS,
    ...points.map((point) => Math.abs(point.deltaMs ?? 0)),
    ...zones.map((zone) => Math.abs(zoneDeltaMs(zone))),
  );
  const line = (
    values: (number | null)[],
    min: number,
    max: number,
    band: readonly [number, number],
  ) => seriesPath(values, { ...along, y: bandScale({ min, max }, band[0], band[1]) });
  const lap = (pick: 0 | 1) => ({
    speed: line(
      points.map((point) => point.speed[pick]),
      0,
      1.05 * topSpeed,
      BANDS.speed,
    ),
    throttle: line(
      points.map((point) => point.throttle[pick]),
      0,
      100,
      BANDS.throttle,
    ),
    brake: line(
      points.map((point) => point.brake[pick]),
      0,
      100,
      BANDS.brake,
    ),
  });
  const [a, b] = [lap(0), lap(1)];
  const delta = line(
    points.map((point) => point.deltaMs),
    -largestDelta,
    largestDelta,
    BANDS.delta,
  );

  useEffect(
    () =>
      usePlayhead.subscribe(({ fraction }) => {
        const element = playhead.current;
        if (element) {
          const at = String(LEFT + (fraction ?? 0) * PLOT);
          element.setAttribute("x1", at);
          element.setAttribute("x2", at);
          element.style.display = fraction === null ? "none" : "";
        }
      }),
    [],
  );

  function seek(event: MouseEvent<SVGSVGElement>) {
    const box = event.currentTarget.getBoundingClientRect();
    const units = ((event.clientX - box.left) / box.width) * WIDTH;
    usePlayhead.getState().seek?.(clamp((units - LEFT) / PLOT, 0, 1));
  }

  const speedUnit = conversionOf({ id: "vehicle.speed", unit: "m/s" }, units).unit;
  return (
    <figure className="compare-chart">
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} preserveAspectRatio="none" onClick={seek}>
        {zones.map((zone) => (
          <rect
            key={zone.zone}
            className="compare-zone"
            x={x(zone.startM)}
            y={0}
            width={Math.max(1, x(zone.startM + ZONE_M) - x(zone.startM))}
            height={216}
          />
        ))}
        <line className="compare-zero" x1={LEFT} x2={LEFT + PLOT} y1={257} y2={257} />
        <path className="lap-b" d={b.speed} />
        <path className="lap-a" d={a.speed} />
        <path className="lap-b pedal" d={b.throttle} />
        <path className="lap-a pedal" d={a.throttle} />
        <path className="lap-b pedal" d={b.brake} />
        <path className="lap-a pedal" d={a.brake} />
        <path className="compare-delta" d={delta} />
        <line
          ref={playhead}
          className="compare-playhead"
          y1={0}
          y2={HEIGHT}
          style={{ display: "none" }}
        />
      </svg>
      <figcaption className="muted">
        <span className="lap-a-text">{names[0]}</span> ·{" "}
        <span className="lap-b-text">{names[1]}</span> ·{" "}
        {t("compare.chart.rows", { unit: speedUnit })} ·{" "}
        {t("compare.chart.scale", { a: names[0], ms: fixedIn(language, largestDelta / 1000, 2) })}
      </figcaption>
    </figure>
  );
}
