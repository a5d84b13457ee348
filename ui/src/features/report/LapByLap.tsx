import { useState } from "react";
import { classNames } from "@/base/classNames";
import { tryRequest } from "@/bridge/bridge";
import type { LapAnalysis, LapTrace } from "@/bridge/methods/laps";
import { Badge, Button, Heading, Hint, KeyValueGrid } from "@/controls";
import { useT } from "@/i18n";
import { openAnalysis } from "@/state/navigation";
import { useReply } from "@/state/useReply";
import { formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import {
  gear,
  metres,
  pressure,
  reportNumber,
  seconds,
  speedMs,
  temperature,
  type ReportFormat,
} from "./numbers";

const W = 900;
const H = 220;

function LapChart({ trace, analysis }: { trace: LapTrace; analysis: LapAnalysis }) {
  const t = useT();
  const distance = trace.channels["lap.distance"] ?? [];
  const speed = trace.channels["vehicle.speed"] ?? [];
  const throttle = trace.channels["inputs.throttle"] ?? [];
  const brake = trace.channels["inputs.brake"] ?? [];
  const length =
    analysis.lengthM > 0
      ? analysis.lengthM
      : Math.max(1, ...distance.filter((value): value is number => value !== null));
  const top = 1.05 * Math.max(1, ...speed.filter((value): value is number => value !== null));
  const x = (m: number) => 4 + (m / length) * 892;
  const line = (values: readonly (number | null)[], y0: number, y1: number, max: number) => {
    let path = "";
    values.forEach((value, index) => {
      const m = distance[index];
      if (value === null || value === undefined || m === null || m === undefined) {
        return;
      }
      const y = y1 - (Math.min(value, max) / max) * (y1 - y0);
      path += `${path ? "L" : "M"}${x(m).toFixed(1)},${y.toFixed(1)}`;
    });
    return path;
  };
  return (
    <figure className="lap-chart">
      <svg
        viewBox={`0 0 ${W} ${H}`}
        preserveAspectRatio="none"
        role="img"
        aria-label={t("report.chart")}
      >
        {analysis.braking.map((zone, index) => (
          <rect
            key={index}
            x={x(zone.startM)}
            y={0}
            width={Math.max(1, x(zone.endM) - x(zone.startM))}
            height={H}
            className="chart-zone"
          />
        ))}
        <path d={line(speed, 4, 124, top)} className="chart-speed" />
        <path d={line(throttle, 136, 172, 100)} className="chart-throttle" />
        <path d={line(brake, 178, 214, 100)} className="chart-brake" />
      </svg>
      <figcaption className="row chart-legend">
        <span className="chart-speed">{t("report.legend.speed")}</span>
        <span className="chart-throttle">{t("report.legend.throttle")}</span>
        <span className="chart-brake">{t("report.legend.brake")}</span>
        <span className="chart-zone">{t("report.legend.zone")}</span>
      </figcaption>
    </figure>
  );
}

const WHEELS = [
  "report.wheel.fl",
  "report.wheel.fr",
  "report.wheel.rl",
  "report.wheel.rr",
] as const;

interface LapByLapProps {
  sessionId: string;
  analyses: readonly LapAnalysis[];
  format: ReportFormat;
}

export function LapByLap({ sessionId, analyses, format }: LapByLapProps) {
  const t = useT();
  const [chosen, setChosen] = useState(0);
  const index = Math.min(chosen, analyses.length - 1);
  const analysis = analyses[index];
  const trace = useReply(
    async () =>
      analysis
        ? ((await tryRequest("lap_trace", {
            sessionId,
            lapId: analysis.lapId || undefined,
            lap: analysis.lap,
            timeMs: analysis.timeMs,
          })) ?? null)
        : null,
    [sessionId, analysis?.lapId, analysis?.lap, analysis?.timeMs],
  );
  if (!analysis) {
    return <Hint>{t("report.noTraces")}</Hint>;
  }
  const n = (value: number | null | undefined, decimals: number, suffix = "") =>
    reportNumber(value, format, decimals, suffix);
  const fuel = format.fuelUnit ? ` ${format.fuelUnit}` : "";
  const { engine, dynamics, aids } = analysis;
  return (
    <div className="lap-by-lap">
      <div className="chips">
        {analyses.map((one, position) => (
          <button
            key={one.lapId || `${one.lap}-${one.timeMs}`}
            type="button"
            className={classNames("chip", position === index && "on", !one.valid && "invalid")}
            onClick={() => setChosen(position)}
          >
            {one.lap} · {formatLapTime(one.timeMs)}
          </button>
        ))}
      </div>
      <Button
        icon="Map"
        onClick={() =>
          openAnalysis({
            tab: "lap",
            lap: {
              sessionId,
              lapId: analysis.lapId || undefined,
              lap: analysis.lap,
              timeMs: analysis.timeMs,
            },
          })
        }
      >
        {t("sessions.seeOnTrack")}
      </Button>
      {trace.data && <LapChart trace={trace.data} analysis={analysis} />}
      <Heading>{t("report.brakingZones", { n: analysis.braking.length })}</Heading>
      {analysis.braking.length === 0 ? (
        <p>{NO_VALUE}</p>
      ) : (
        <div className="table-scroll">
          <table className="data-table">
            <thead>
              <tr>
                <th>#</th>
                <th>{t("report.brakePoint")}</th>
                <th>{t("report.entry")}</th>
                <th>{t("report.minSpeed")}</th>
                <th>{t("report.peak")}</th>
                <th>{t("report.duration")}</th>
                <th>{t("report.trail")}</th>
                <th>{t("report.coast")}</th>
                <th>{t("report.fullThrottle")}</th>
                <th>{t("report.gear")}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {analysis.braking.map((zone, position) => (
                <tr key={position}>
                  <td>{position + 1}</td>
                  <td>{metres(zone.startM, format)}</td>
                  <td>{speedMs(zone.entrySpeed, format)}</td>
                  <td>{speedMs(zone.minSpeed, format)}</td>
                  <td>
                    {n(zone.peakBrake, 0, "%")}{" "}
                    <small>{seconds(zone.timeToPeakS, format, 2)}</small>
                  </td>
                  <td>{seconds(zone.durationS, format, 2)}</td>
                  <td>{seconds(zone.trailS, format, 2)}</td>
                  <td>{seconds(zone.coastS, format, 2)}</td>
                  <td>{metres(zone.fullThrottleM, format)}</td>
                  <td>
                    {gear(zone.gearEntry)} → {gear(zone.gearMin)}
                  </td>
                  <td>
                    {zone.lockup && <Badge tone="err">{t("report.lockup")}</Badge>}{" "}
                    {zone.abs && <Badge tone="info">ABS</Badge>}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      {analysis.wheels && (
        <>
          <Heading>{t("report.tyres")}</Heading>
          <div className="table-scroll">
            <table className="data-table">
              <thead>
                <tr>
                  <th />
                  <th>{t("report.tempAvg")}</th>
                  <th>{t("report.tempMax")}</th>
                  <th>{t("report.pressure")}</th>
                  <th>{t("report.wear")}</th>
                  <th>{t("report.brakeTemp")}</th>
                </tr>
              </thead>
              <tbody>
                {analysis.wheels.map((wheel, position) => (
                  <tr key={position}>
                    <th>{t(WHEELS[position] ?? "report.wheel.fl")}</th>
                    <td>{temperature(wheel.tempAvg, format)}</td>
                    <td>{temperature(wheel.tempMax, format)}</td>
                    <td>{pressure(wheel.pressureAvg, format)}</td>
                    <td>
                      {n(wheel.wearEnd, 1, " %")}
                      {wheel.wearEnd !== null &&
                        wheel.wearStart !== null &&
                        ` (+${n(wheel.wearEnd - wheel.wearStart, 1)})`}
                    </td>
                    <td>{temperature(wheel.brakeTempMax, format)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
      <div className="lap-summaries">
        <section>
          <Heading>{t("report.engine")}</Heading>
          <KeyValueGrid
            entries={[
              [t("report.maxRpm"), n(engine.maxRpm, 0)],
              [t("report.limiter"), n(engine.limiterPct, 1, " %")],
              [t("report.water"), temperature(engine.waterMax, format)],
              [t("report.oil"), temperature(engine.oilMax, format)],
            ]}
          />
        </section>
        <section>
          <Heading>{t("report.driving")}</Heading>
          <KeyValueGrid
            entries={[
              [t("report.fullThrottlePct"), n(analysis.fullThrottlePct, 0, " %")],
              [t("report.coastingPct"), n(analysis.coastingPct, 1, " %")],
              [t("report.maxLatG"), n(dynamics.maxLateralG, 2, " G")],
              [t("report.maxBrakeG"), n(dynamics.maxBrakingG, 2, " G")],
              [
                t("report.maxSteering"),
                dynamics.maxSteeringDeg !== null
                  ? n(dynamics.maxSteeringDeg, 0, "°")
                  : n(dynamics.maxSteeringPct, 0, " %"),
              ],
            ]}
          />
        </section>
        <section>
          <Heading>{t("report.aids")}</Heading>
          <KeyValueGrid
            entries={[
              [t("report.lockups"), n(aids.lockups, 0)],
              [t("report.wheelspins"), n(aids.wheelspins, 0)],
              ["ABS", seconds(aids.absS, format, 1)],
              ["TC", seconds(aids.tcS, format, 1)],
              [t("report.offTracks"), n(aids.offTracks, 0)],
              [t("sessions.fuel"), n(analysis.fuelUsed, 2, fuel)],
            ]}
          />
        </section>
      </div>
      <Hint>{t("report.channels", { n: analysis.channels.length })}</Hint>
    </div>
  );
}
