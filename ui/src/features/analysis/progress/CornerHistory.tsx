import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { CornerResult, ProgressLap, ProgressQuery } from "@/bridge/methods/report";
import { Banner, Button, Field, Heading, Hint, Segmented, Select } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { openAnalysis } from "@/state/navigation";
import { useStoredReply } from "@/state/useStoredReply";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { conversionOf } from "@/telemetry/units";
import { NO_VALUE } from "@/telemetry/wording";
import { formatShortStart } from "../../laps/wording";
import { ProgressChart } from "./ProgressChart";

type CornerMetric = "sectionMs" | "minSpeedKmh" | "brakePointM";
const METRICS: readonly CornerMetric[] = ["sectionMs", "minSpeedKmh", "brakePointM"];

const pickOf = (lap: ProgressLap) => ({
  sessionId: lap.sessionId,
  lapId: lap.lapId || undefined,
  lap: lap.lap,
  timeMs: lap.timeMs,
});

const finite = (value: number | null | undefined): value is number =>
  value !== null && value !== undefined && Number.isFinite(value);

export function CornerHistory({ query }: { query: ProgressQuery }) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const units = useSettings((settings) => settings.units);
  const [chosen, setChosen] = useState<number | null>(null);
  const [metric, setMetric] = useState<CornerMetric>("sectionMs");
  const loaded = useStoredReply(
    () => request("corner_progress", query),
    [query.gameId, query.carKey, query.trackKey, query.fromMs, query.toMs],
  );
  const speed = conversionOf({ id: "vehicle.speed", unit: "m/s" }, units);
  const upTo = (value: number, decimals: number) =>
    value.toLocaleString(locale, { maximumFractionDigits: decimals });
  const text = (value: number | null | undefined, which = metric) => {
    if (!finite(value)) {
      return NO_VALUE;
    }
    if (which === "sectionMs") {
      return formatLapTime(value);
    }
    if (which === "minSpeedKmh") {
      return `${upTo((value / 3.6) * speed.factor + speed.offset, 1)} ${speed.unit}`;
    }
    return `${upTo(value, 1)} m`;
  };
  const difference = (value: number) => {
    if (metric === "sectionMs") {
      return formatDelta(value, language, 3);
    }
    return (value > 0 ? "+" : "") + text(value);
  };

  let body;
  if (loaded.error) {
    body = (
      <Banner action={<Button onClick={loaded.reload}>{t("sessions.retry")}</Button>}>
        {t("cornerProgress.error")}
      </Banner>
    );
  } else if (!loaded.data) {
    body = <Hint>{t("cornerProgress.loading")}</Hint>;
  } else {
    const { reference, corners, sessions, truncated, cornersTruncated } = loaded.data;
    const corner = corners.find((one) => one.zone === chosen) ?? corners[0];
    if (!reference || !corner) {
      body = <Hint>{t("cornerProgress.empty")}</Hint>;
    } else {
      const valueOf = (results: readonly CornerResult[]) =>
        results.find((result) => result.zone === corner.zone)?.[metric] ?? null;
      const values = sessions.map((session) => valueOf(session.corners));
      const first = values.find(finite);
      const short = (ms: number) => formatShortStart(ms, locale);
      body = (
        <>
          {(truncated || cornersTruncated) && <Hint>{t("cornerProgress.limited")}</Hint>}
          <Hint>{t("cornerProgress.method")}</Hint>
          <Hint>{t("cornerProgress.sections")}</Hint>
          <Hint>
            {t("cornerProgress.reference", {
              date: short(reference.startedMs),
              lap: reference.lap,
            })}
          </Hint>
          <div className="row analysis-pickers">
            <Field label={t("cornerProgress.corner")}>
              <Select
                value={corner.zone}
                onChange={(zone) => setChosen(Number(zone))}
                options={corners.map((one) => ({
                  value: one.zone,
                  label: `${t("laps.braking", { n: one.zone })} · ${Math.round(one.positionM)} m`,
                }))}
              />
            </Field>
            <Button
              icon="Map"
              onClick={() =>
                openAnalysis({
                  tab: "lap",
                  lap: pickOf(reference),
                  focus: { ...pickOf(reference), fraction: corner.fromFraction },
                })
              }
            >
              {t("cornerProgress.openReference")}
            </Button>
          </div>
          <Segmented<CornerMetric>
            value={metric}
            onChange={setMetric}
            options={METRICS.map((value) => ({ value, label: t(`cornerProgress.${value}`) }))}
          />
          {values.filter(finite).length < 2 && <Hint>{t("cornerProgress.noTrend")}</Hint>}
          <ProgressChart
            points={sessions.map((session, index) => ({
              timeMs: session.startedMs,
              value: values[index] ?? null,
            }))}
            empty={t("cornerProgress.noMeasurements")}
            valueText={(value) => text(value)}
          />
          <Heading>{t("cornerProgress.table")}</Heading>
          <div className="table-scroll">
            <table className="data-table">
              <thead>
                <tr>
                  <th>{t("laps.session")}</th>
                  <th>{t("sessions.lap")}</th>
                  <th>{t("cornerProgress.sectionMs")}</th>
                  <th>{t("cornerProgress.minSpeedKmh")}</th>
                  <th>{t("cornerProgress.brakePointM")}</th>
                  <th>{t("cornerProgress.delta")}</th>
                </tr>
              </thead>
              <tbody>
                {sessions.map((session, index) => {
                  const result = session.corners.find((one) => one.zone === corner.zone);
                  const value = values[index];
                  const label = session.title || short(session.startedMs);
                  const source = session.source;
                  return (
                    <tr key={session.sessionId}>
                      <td>
                        {source ? (
                          <button
                            type="button"
                            className="link"
                            onClick={() =>
                              openAnalysis({
                                tab: "lap",
                                lap: pickOf(source),
                                focus: { ...pickOf(source), fraction: corner.fromFraction },
                              })
                            }
                          >
                            {label}
                          </button>
                        ) : (
                          label
                        )}
                        {session.distanceCompatible === false && (
                          <small className="muted">{t("cornerProgress.distanceMismatch")}</small>
                        )}
                      </td>
                      <td>{source?.lap ?? NO_VALUE}</td>
                      <td>{text(result?.sectionMs, "sectionMs")}</td>
                      <td>{text(result?.minSpeedKmh, "minSpeedKmh")}</td>
                      <td>{text(result?.brakePointM, "brakePointM")}</td>
                      <td>
                        {finite(value) && finite(first) ? difference(value - first) : NO_VALUE}
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
          <Hint>{t("cornerProgress.gaps")}</Hint>
        </>
      );
    }
  }
  return (
    <section className="corner-history" aria-label={t("cornerProgress.title")}>
      <Heading>{t("cornerProgress.title")}</Heading>
      {body}
    </section>
  );
}
