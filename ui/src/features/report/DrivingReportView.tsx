import { useMemo, useState } from "react";
import { request } from "@/bridge/bridge";
import type { CoachingReport, LapLoss } from "@/bridge/methods/report";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Badge, Banner, Button, Heading, Hint, Segmented, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { saveTextFile } from "@/platform/files";
import { toast } from "@/state/toasts";
import { useReply } from "@/state/useReply";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { LapView } from "../lapview/LapView";
import { NO_VALUE } from "@/telemetry/wording";
import { dotted } from "../laps/wording";
import { Coaching } from "./Coaching";
import { reportFileName, reportText } from "./exportText";
import { findingText, groupFindings, lapOrder, missingText } from "./findings";
import { metres, reportNumber, speedKmh, type ReportFormat } from "./numbers";
import { StudyChoices } from "./StudyChoices";
import { defaultStudyLaps, isReportBest } from "./studyLaps";

type Mode = "guided" | "detailed";

interface DrivingReportProps {
  sessionId: string;
  title: string;
  row: StoredSession | undefined;
  format: ReportFormat;
}

function Tiles({
  report,
  format,
  onExport,
}: {
  report: CoachingReport;
  format: ReportFormat;
  onExport(): void;
}) {
  const t = useT();
  const theoretical = report.theoreticalBestMs || null;
  const spread = reportNumber(
    report.consistencyMs === null ? null : report.consistencyMs / 1000,
    format,
    2,
    " s",
  );
  return (
    <div className="report-tiles">
      <div className="tile">
        <small>{t("report.bestLap")}</small>
        <strong>{formatLapTime(report.bestLap?.timeMs)}</strong>
        {report.bestLap && <small>{t("report.lapN", { n: report.bestLap.lap })}</small>}
      </div>
      <div className="tile">
        <small>{t("report.theoretical")}</small>
        <strong>{formatLapTime(theoretical)}</strong>
        {theoretical && report.bestLap && (
          <small>{formatDelta(theoretical - report.bestLap.timeMs, format.language)}</small>
        )}
      </div>
      <div className="tile">
        <small>{t("report.average")}</small>
        <strong>{formatLapTime(report.averageMs)}</strong>
        <small>{t("report.validLaps", { n: report.validLaps, of: report.lapsAnalysed })}</small>
      </div>
      <div className="tile">
        <small>{t("report.consistency")}</small>
        <strong>{spread === NO_VALUE ? spread : `±${spread}`}</strong>
      </div>
      <Button icon="FileText" onClick={onExport}>
        {t("report.export")}
      </Button>
    </div>
  );
}

function DetailedFindings({
  report,
  format,
  onZone,
}: {
  report: CoachingReport;
  format: ReportFormat;
  onZone?(zone: number): void;
}) {
  const t = useT();
  const groups = lapOrder(groupFindings(report.findings));
  if (groups.length === 0) {
    return <Hint>{t("report.noFindings")}</Hint>;
  }
  const shownSetups = new Set<string>();
  const setupOnce = (kind: string, setup: string) => {
    if (!setup || shownSetups.has(kind)) {
      return null;
    }
    shownSetups.add(kind);
    return (
      <p className="finding-setup">
        <strong>{t("report.setup")}</strong> {setup}
      </p>
    );
  };
  return (
    <ol className="findings">
      {groups.map((group, index) => {
        const texts = group.findings.map((finding) =>
          findingText(t, finding, report.zones, format),
        );
        const gain = group.gainMs ? (
          <Badge tone="warn">≈ {reportNumber(group.gainMs / 1000, format, 2, " s")}</Badge>
        ) : null;
        if (group.zone === null) {
          const [text] = texts;
          if (!text) {
            return null;
          }
          return (
            <li key={`g${index}`} className="finding">
              <div className="row">
                <strong>{text.title}</strong>
                {gain}
              </div>
              {text.advice && (
                <p>
                  <strong>{t("report.how")}</strong> {text.advice}
                </p>
              )}
              {setupOnce(text.kind, text.setup)}
            </li>
          );
        }
        const at = metres(report.zones.find((zone) => zone.zone === group.zone)?.startM, format);
        return (
          <li
            key={`z${group.zone}`}
            className="finding zone-group"
            onClick={() => group.zone !== null && onZone?.(group.zone)}
          >
            <div className="row">
              <strong>{t("report.zoneHead", { zone: group.zone, at })}</strong>
              {gain}
            </div>
            {texts.map((text, position) => (
              <div key={position} className="finding-item">
                <p>{text.title}</p>
                {text.advice && (
                  <p>
                    <strong>{t("report.how")}</strong> {text.advice}
                  </p>
                )}
                {setupOnce(text.kind, text.setup)}
              </div>
            ))}
          </li>
        );
      })}
    </ol>
  );
}

function ZonesTable({ report, format }: { report: CoachingReport; format: ReportFormat }) {
  const t = useT();
  const pair = (typical: string, best: string) => (
    <>
      {typical} <small>/ {best}</small>
    </>
  );
  return (
    <>
      <Heading>{t("report.zones")}</Heading>
      <div className="table-scroll">
        <table className="data-table">
          <thead>
            <tr>
              <th>{t("report.zoneCol")}</th>
              <th>{t("report.brakePoint")}</th>
              <th>{t("report.peak")}</th>
              <th>{t("report.minSpeed")}</th>
              <th>{t("report.fullThrottle")}</th>
              <th>{t("report.spread")}</th>
              <th>{t("report.loss")}</th>
              <th>{t("report.bestIn")}</th>
            </tr>
          </thead>
          <tbody>
            {report.zones.map((zone) => (
              <tr key={zone.zone}>
                <td>
                  {t("laps.braking", { n: zone.zone })} <small>{metres(zone.startM, format)}</small>
                </td>
                <td>
                  {pair(metres(zone.typical.startM, format), metres(zone.best.startM, format))}
                </td>
                <td>
                  {pair(
                    reportNumber(zone.typical.peakBrake, format, 0, "%"),
                    reportNumber(zone.best.peakBrake, format, 0, "%"),
                  )}
                </td>
                <td>
                  {pair(speedKmh(zone.typical.minKmh, format), speedKmh(zone.best.minKmh, format))}
                </td>
                <td>
                  {pair(
                    metres(zone.typical.fullThrottleM, format),
                    metres(zone.best.fullThrottleM, format),
                  )}
                </td>
                <td>±{metres(zone.brakePointSpreadM, format)}</td>
                <td>
                  {zone.typicalLossMs >= 1
                    ? `+${reportNumber(zone.typicalLossMs / 1000, format, 2, " s")}`
                    : "—"}
                </td>
                <td>
                  {t("report.lapN", { n: zone.bestLap })}{" "}
                  {(zone.lockupLaps ?? 0) > 0 && (
                    <Badge tone="err">{t("report.lockupLaps", { n: zone.lockupLaps ?? 0 })}</Badge>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <Hint>{t("report.zonesHint")}</Hint>
    </>
  );
}

function LapLosses({ report, format }: { report: CoachingReport; format: ReportFormat }) {
  const t = useT();
  if (!report.laps.some((lap) => lap.lossMs !== null)) {
    return null;
  }
  const maxLoss = Math.max(1, ...report.laps.map((lap) => lap.lossMs ?? 0));
  return (
    <>
      <Heading>{t("report.lapLoss")}</Heading>
      <div className="lap-loss">
        {report.laps.map((lap) => (
          <div key={lap.lapId || lap.lap} className="lap-loss-row">
            <span>{lap.lap}</span>
            <span>{formatLapTime(lap.timeMs)}</span>
            <span className="lap-loss-track">
              {lap.lossMs !== null && (
                <span
                  className="lap-loss-bar"
                  style={{ width: `${Math.max(2, (lap.lossMs / maxLoss) * 100)}%` }}
                />
              )}
            </span>
            <span>
              {lap.lossMs !== null
                ? `+${reportNumber(lap.lossMs / 1000, format, 2, " s")}`
                : lap.valid
                  ? t("report.notCompared")
                  : t("report.invalid")}
            </span>
          </div>
        ))}
      </div>
    </>
  );
}

function lapLabel(t: ReturnType<typeof useT>, lap: LapLoss, report: CoachingReport) {
  let label = t("report.lapN", { n: lap.lap });
  if (isReportBest(lap, report)) {
    label += ` ★ ${t("report.bestMark")}`;
  }
  if (!lap.valid) {
    label += ` (${t("report.invalid")})`;
  }
  return `${label} · ${formatLapTime(lap.timeMs)}`;
}

export function DrivingReportView({ sessionId, title, row, format }: DrivingReportProps) {
  const t = useT();
  const [mode, setMode] = useState<Mode>("guided");
  const [mapOn, setMapOn] = useState(true);
  const [chosen, setChosen] = useState<{ a?: string; b?: string }>({});
  const [focusZone, setFocusZone] = useState<number | null>(null);
  const loaded = useReply(() => request("session_report", { sessionId }), [sessionId]);
  const report = loaded.data;
  const keyOf = (lap: LapLoss) => lap.lapId || `${lap.lap}|${lap.timeMs}`;
  const study = useMemo(() => (report ? defaultStudyLaps(report) : { a: null, b: null }), [report]);

  if (loaded.error) {
    return <Banner>{t("report.unavailable")}</Banner>;
  }
  if (!report) {
    return <Hint>{t("report.loading")}</Hint>;
  }
  if (report.lapsAnalysed === 0) {
    return <Hint>{t("report.noTraces")}</Hint>;
  }

  const lapA = report.laps.find((lap) => keyOf(lap) === chosen.a) ?? study.a;
  const lapBChoice = report.laps.find((lap) => keyOf(lap) === chosen.b) ?? study.b;
  const lapB = lapBChoice && lapA && keyOf(lapBChoice) === keyOf(lapA) ? null : lapBChoice;
  const offerMap = !report.notEnoughLaps && report.laps.length > 0;
  const showMap = offerMap && mapOn;
  const pickOf = (lap: LapLoss) => ({
    sessionId,
    lapId: lap.lapId || undefined,
    lap: lap.lap,
    timeMs: lap.timeMs,
  });
  const driver = row?.driver || t("laps.you");

  const shown = report;
  async function exportReport() {
    const written = await saveTextFile(
      reportFileName(sessionId),
      reportText(t, shown, title, format),
      "Text",
      "txt",
    );
    if (written !== null) {
      toast(t("report.exported"), "success");
    }
  }

  const content = (
    <div className="report-body">
      <Tiles report={report} format={format} onExport={() => void exportReport()} />
      {report.missing.length > 0 && <Banner tone="info">{missingText(t, report.missing)}</Banner>}
      {offerMap && <Toggle checked={mapOn} onChange={setMapOn} label={t("report.mapAlongside")} />}
      {offerMap && <Hint>{t("report.mapHint")}</Hint>}
      <Segmented<Mode>
        value={mode}
        onChange={setMode}
        options={[
          { value: "guided", label: t("coaching.guided") },
          { value: "detailed", label: t("coaching.detailed") },
        ]}
      />
      {report.notEnoughLaps ? (
        <Banner tone="info">{t("report.notEnough")}</Banner>
      ) : mode === "guided" ? (
        <Coaching
          sessionId={sessionId}
          report={report}
          format={format}
          fromOtherDriver={Boolean(row?.driver)}
          onFocusZone={showMap ? setFocusZone : undefined}
        />
      ) : (
        <>
          <Heading>{t("report.findings")}</Heading>
          <DetailedFindings
            report={report}
            format={format}
            onZone={showMap ? setFocusZone : undefined}
          />
        </>
      )}
      {report.notes.length > 0 && (
        <>
          <Heading>{t("report.notes")}</Heading>
          <ul className="report-notes">
            {report.notes.map((note, index) => {
              const text = findingText(t, note, report.zones, format);
              return (
                <li key={index}>
                  <strong>{text.title}</strong>
                  {text.advice && <p>{text.advice}</p>}
                  {text.setup && (
                    <p>
                      <strong>{t("report.setup")}</strong> {text.setup}
                    </p>
                  )}
                </li>
              );
            })}
          </ul>
        </>
      )}
      {mode === "detailed" && report.zones.length > 0 && (
        <ZonesTable report={report} format={format} />
      )}
      <LapLosses report={report} format={format} />
    </div>
  );
  if (!showMap) {
    return content;
  }

  const lapOptions = report.laps.map((lap) => ({
    value: keyOf(lap),
    label: lapLabel(t, lap, report),
  }));
  const zoneNote = (zone: number) =>
    report.findings
      .filter((finding) => finding.zone === zone)
      .map((finding) => findingText(t, finding, report.zones, format));
  return (
    <div className="report-study">
      {content}
      <aside className="report-side">
        <StudyChoices
          options={lapOptions}
          choices={[
            {
              label: t("report.lapStudied"),
              value: lapA ? keyOf(lapA) : "",
              onChange: (a) => setChosen((now) => ({ ...now, a })),
            },
            {
              label: t("report.compareWith"),
              value: lapBChoice ? keyOf(lapBChoice) : "",
              onChange: (b) => setChosen((now) => ({ ...now, b })),
            },
          ]}
        />
        {lapA ? (
          <LapView
            key={`${keyOf(lapA)}-${lapB ? keyOf(lapB) : ""}`}
            compact
            a={pickOf(lapA)}
            b={lapB ? pickOf(lapB) : null}
            names={[
              dotted(driver, t("laps.lap", { n: lapA.lap })),
              lapB ? dotted(driver, t("laps.lap", { n: lapB.lap })) : "",
            ]}
            rows={[row, row]}
            zones={report.zones.map((zone) => ({ zone: zone.zone, startM: zone.startM }))}
            focusZone={focusZone}
            onFocusZone={setFocusZone}
            cornerNote={(corner) => (
              <>
                {zoneNote(corner.zone).map((text, index) => (
                  <p key={index}>
                    <strong>{text.title}</strong> {text.advice}
                  </p>
                ))}
              </>
            )}
          />
        ) : (
          <Hint>{t("laps.chooseHint")}</Hint>
        )}
      </aside>
    </div>
  );
}
