import { localeOf, useLanguage, useT } from "@/i18n";
import { formatLapTime } from "@/telemetry/times";
import { formatNumericDate } from "../../laps/wording";
import { CHART_HEIGHT, CHART_WIDTH, chartLayout, type ChartPoint } from "./progressChart";

const GUIDES = [16, 110, 204];

interface ProgressChartProps {
  points: readonly ChartPoint[];
  empty?: string;
  /** How a value reads; lap times unless given. */
  valueText?: (value: number | null) => string;
}

export function ProgressChart({ points, empty, valueText = formatLapTime }: ProgressChartProps) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const layout = chartLayout(points);
  if (!layout) {
    return <p className="muted">{empty ?? t("progress.noValues")}</p>;
  }
  const date = (ms: number) => formatNumericDate(ms, locale);
  return (
    <figure className="progress-chart">
      <svg
        viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
        role="img"
        aria-label={t("progress.chart")}
      >
        {GUIDES.map((y) => (
          <line key={y} x1={16} x2={584} y1={y} y2={y} className="progress-guide" />
        ))}
        {layout.pieces.map((piece) => (
          <polyline
            key={piece[0]?.index}
            className="progress-line"
            points={piece.map((dot) => `${dot.x},${dot.y}`).join(" ")}
          />
        ))}
        {layout.pieces.flat().map((dot) => {
          const point = points[dot.index];
          return (
            point && (
              <circle
                key={dot.index}
                cx={dot.x}
                cy={dot.y}
                r={4}
                tabIndex={0}
                className="progress-dot"
              >
                <title>{`${date(point.timeMs)} · ${valueText(point.value)}`}</title>
              </circle>
            )
          );
        })}
      </svg>
      <figcaption className="progress-axis">
        <span>{valueText(layout.top)}</span>
        <span>{valueText(layout.bottom)}</span>
        <span>
          {date(layout.firstMs)} – {date(layout.lastMs)}
        </span>
      </figcaption>
    </figure>
  );
}
