import { useState, type ReactNode } from "react";
import { request } from "@/bridge/bridge";
import {
  Banner,
  Button,
  Card,
  Checkbox,
  Disclosure as LinkDisclosure,
  EmptyState,
  Field,
  Heading,
  Hint,
  Select,
} from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { usePendingSaves } from "@/state/pendingSaves";
import { useReply } from "@/state/useReply";
import type { GameId } from "@/telemetry/games";
import { NotLoaded } from "./NotLoaded";
import { formatLapTime } from "@/telemetry/times";
import {
  candidateLabel,
  CHART_HEIGHT,
  CHART_WIDTH,
  compatiblePartners,
  GRID_FROM_X,
  GRID_TO_X,
  GRID_YS,
  lapChart,
  parameterDeltaText,
  parameterValueText,
  signedSeconds,
  type ChartDot,
} from "./setupComparison";
import { setupLabel } from "./setupLabels";
import {
  EXCLUSION_REASONS,
  type SetupSide,
  type SetupComparison as Report,
  type SetupPace,
} from "@/bridge/methods/setups";

const SMALL_SAMPLE = 3;

/** One block, so that the figure and the report keep their spacing around it. */
function Disclosure({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <LinkDisclosure label={label}>{children}</LinkDisclosure>
    </div>
  );
}

function SideCard({ letter, side }: { letter: string; side: SetupSide }) {
  const t = useT();
  const { session } = side;
  const excluded = EXCLUSION_REASONS.filter((reason) => (side.exclusions[reason] ?? 0) > 0);
  return (
    <Card className="compare-side">
      <Heading>
        {letter} · {side.setup.name}
      </Heading>
      <div>{session.title || session.id}</div>
      <Hint>{[session.carName, session.trackName].filter(Boolean).join(" · ")}</Hint>
      <div>
        {t("setupCompare.eligible", {
          eligible: side.eligibleLaps,
          total: side.totalLaps,
          unknown: side.unknownPitLaps,
        })}
      </div>
      {excluded.length > 0 && (
        <ul className="compare-exclusions">
          {excluded.map((reason) => (
            <li key={reason}>
              {t(`setupCompare.exclude.${reason}`)}: {side.exclusions[reason]}
            </li>
          ))}
        </ul>
      )}
      {side.eligibleLaps < SMALL_SAMPLE && <Hint>{t("setupCompare.smallSample")}</Hint>}
      {(side.truncated || side.traceLimited) && <Hint>{t("setupCompare.limited")}</Hint>}
      {session.sessionType === "unknown" && <Hint>{t("setupCompare.unknownType")}</Hint>}
      {session.status === "open" && <Hint>{t("setupCompare.openSession")}</Hint>}
    </Card>
  );
}

const METRICS = [
  ["bestLapMs", "setupCompare.best"],
  ["averageMs", "setupCompare.average"],
  ["medianMs", "setupCompare.median"],
  ["consistencyMs", "setupCompare.consistency"],
] as const;

function metricText(metric: keyof SetupPace, valueMs: number | null, locale: string): string {
  if (valueMs === null) {
    return "—";
  }
  if (metric !== "consistencyMs") {
    return formatLapTime(valueMs);
  }
  const seconds = (valueMs / 1000).toLocaleString(locale, { maximumFractionDigits: 3 });
  return `${seconds} s`;
}

function MetricsTable({ report }: { report: Report }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  return (
    <table className="data-table">
      <caption>{t("setupCompare.metrics")}</caption>
      <thead>
        <tr>
          <th>{t("setupCompare.metric")}</th>
          <th>A</th>
          <th>B</th>
          <th>{t("setupCompare.delta")}</th>
        </tr>
      </thead>
      <tbody>
        {METRICS.map(([metric, label]) => (
          <tr key={metric}>
            <td>{t(label)}</td>
            <td>{metricText(metric, report.a[metric], locale)}</td>
            <td>{metricText(metric, report.b[metric], locale)}</td>
            <td>{signedSeconds(report.delta[metric], locale)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Dots({ dots, side }: { dots: ChartDot[]; side: string }) {
  return dots.map(({ x, y, lap }) => (
    <circle key={lap.lapId} cx={x} cy={y} r={2.5}>
      <title>{[side, lap.number, formatLapTime(lap.timeMs)].join(" · ")}</title>
    </circle>
  ));
}

function LapTimesChart({ report }: { report: Report }) {
  const t = useT();
  const chart = lapChart(report.a.laps, report.b.laps);
  if (!chart) {
    return null;
  }
  const line = (dots: ChartDot[]) => dots.map(({ x, y }) => `${x},${y}`).join(" ");
  const rows = Array.from({ length: Math.max(report.a.laps.length, report.b.laps.length) });
  return (
    <figure className="compare-chart">
      <figcaption>
        <Heading tip={t("setupCompare.chartHint")}>{t("setupCompare.chart")}</Heading>
      </figcaption>
      <svg
        viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
        role="img"
        aria-label={t("setupCompare.chart")}
      >
        {GRID_YS.map((y) => (
          <line key={y} className="compare-grid" x1={GRID_FROM_X} x2={GRID_TO_X} y1={y} y2={y} />
        ))}
        <text className="compare-axis" x={35} y={15}>
          {formatLapTime(chart.topMs)}
        </text>
        <text className="compare-axis" x={35} y={198}>
          {formatLapTime(chart.bottomMs)}
        </text>
        <g className="compare-a">
          <polyline points={line(chart.a)} />
          <Dots dots={chart.a} side="A" />
        </g>
        <g className="compare-b">
          <polyline points={line(chart.b)} strokeDasharray="6 3" />
          <Dots dots={chart.b} side="B" />
        </g>
      </svg>
      <Hint>{t("setupCompare.legend")}</Hint>
      <Disclosure label={t("setupCompare.inspect")}>
        <table className="data-table">
          <thead>
            <tr>
              <th>A · {t("setupCompare.lap")}</th>
              <th>A</th>
              <th>B · {t("setupCompare.lap")}</th>
              <th>B</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((_, index) => {
              const [a, b] = [report.a.laps[index], report.b.laps[index]];
              return (
                <tr key={index}>
                  <td>{a?.number ?? "—"}</td>
                  <td>{a ? formatLapTime(a.timeMs) : "—"}</td>
                  <td>{b?.number ?? "—"}</td>
                  <td>{b ? formatLapTime(b.timeMs) : "—"}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </Disclosure>
    </figure>
  );
}

function ParameterChanges({ report }: { report: Report }) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  return (
    <section className="stack">
      <Heading>{t("setupCompare.changed")}</Heading>
      {report.differences.length === 0 ? (
        <Hint>{t("setupCompare.sameParameters")}</Hint>
      ) : (
        <table className="data-table">
          <thead>
            <tr>
              <th>{t("setupLibrary.colParameter")}</th>
              <th>A</th>
              <th>B</th>
              <th>{t("setupCompare.parameterDelta")}</th>
            </tr>
          </thead>
          <tbody>
            {report.differences.map((difference) => (
              <tr key={difference.key}>
                <td>{setupLabel(difference.key, language)}</td>
                <td>{parameterValueText(difference.a, locale)}</td>
                <td>{parameterValueText(difference.b, locale)}</td>
                <td>{parameterDeltaText(difference.delta, difference.b?.unit, locale)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <Hint>{t("setupCompare.unitHint")}</Hint>
    </section>
  );
}

function ComparisonReport(props: {
  sessionA: string;
  sessionB: string;
  includeUnknownPit: boolean;
  /** Changes when the driver asks again or a session finished saving. */
  revision: string;
}) {
  const t = useT();
  const { sessionA, sessionB, includeUnknownPit, revision } = props;
  const report = useReply(
    () => request("setup_compare", { sessionA, sessionB, includeUnknownPit }),
    [sessionA, sessionB, includeUnknownPit],
    revision,
  );
  if (!report.data) {
    return (
      <NotLoaded
        failed={Boolean(report.error)}
        text={t("setupCompare.compareError")}
        retry={report.reload}
      />
    );
  }
  const data = report.data;
  return (
    <div className="compare-report">
      <Banner tone="warn">{t("setupCompare.observedOnly")}</Banner>
      <Disclosure label={t("setupCompare.limits")}>
        <Hint>{t("setupCompare.conditions")}</Hint>
      </Disclosure>
      <div className="compare-sides">
        <SideCard letter="A" side={data.a} />
        <SideCard letter="B" side={data.b} />
      </div>
      <MetricsTable report={data} />
      <Hint>{t("setupCompare.deltaHint")}</Hint>
      <LapTimesChart report={data} />
      <ParameterChanges report={data} />
    </div>
  );
}

/** Two of the driver's sessions with declared setups, compared by their observed lap times. */
export function SetupComparison({ gameId }: { gameId: GameId }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const following = useFollowing((state) => [state.following, state.driverName].join("|"));
  const saves = usePendingSaves((state) => state.revision);
  const [refreshes, setRefreshes] = useState(0);
  const revision = `${saves}|${refreshes}`;
  const candidates = useReply(
    () => request("setup_comparison_sessions", { game: gameId }),
    [gameId, following],
    revision,
  );
  const [pickedA, setPickedA] = useState("");
  const [pickedB, setPickedB] = useState("");
  const [includeUnknownPit, setIncludeUnknownPit] = useState(false);

  if (!candidates.data) {
    return (
      <NotLoaded
        failed={Boolean(candidates.error)}
        text={t("setupCompare.loadError")}
        retry={candidates.reload}
      />
    );
  }
  const { sessions, truncated } = candidates.data;
  const a = sessions.find((session) => session.sessionId === pickedA);
  const partners = compatiblePartners(sessions, a);
  const b = partners.find((session) => session.sessionId === pickedB);
  const options = (list: typeof sessions) => [
    { value: "", label: t("setupCompare.choose") },
    ...list.map((session) => ({
      value: session.sessionId,
      label: candidateLabel(session, locale),
    })),
  ];
  return (
    <div className="setup-compare">
      <div className="row">
        <Button icon="RefreshCw" onClick={() => setRefreshes((count) => count + 1)}>
          {t("setupCompare.refresh")}
        </Button>
      </div>
      {truncated && <Hint>{t("setupCompare.candidatesLimited")}</Hint>}
      {sessions.length < 2 ? (
        <EmptyState icon="Columns3" text={t("setupCompare.empty")} />
      ) : (
        <>
          <div className="compare-pickers">
            <Field label={t("setupCompare.sessionA")}>
              <Select
                value={a ? pickedA : ""}
                options={options(sessions)}
                onChange={(id: string) => {
                  setPickedA(id);
                  setPickedB("");
                }}
              />
            </Field>
            <Field label={t("setupCompare.sessionB")}>
              <Select
                value={b ? pickedB : ""}
                options={options(partners)}
                disabled={partners.length === 0}
                onChange={(id: string) => setPickedB(id)}
              />
            </Field>
          </div>
          {a && partners.length === 0 && <Hint>{t("setupCompare.noCompatible")}</Hint>}
          <Checkbox
            checked={includeUnknownPit}
            onChange={setIncludeUnknownPit}
            label={t("setupCompare.includeUnknown")}
          />
          <Hint>{t("setupCompare.filterHint")}</Hint>
          {a && b && (
            <ComparisonReport
              sessionA={a.sessionId}
              sessionB={b.sessionId}
              includeUnknownPit={includeUnknownPit}
              revision={revision}
            />
          )}
        </>
      )}
    </div>
  );
}
