import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { SessionProgress } from "@/bridge/methods/report";
import type { SessionCatalogEntry } from "@/bridge/methods/sessions";
import { Banner, Button, DateInput, Field, Heading, Hint, Segmented, Select } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { openAnalysis, setPage } from "@/state/navigation";
import { useStoredReply } from "@/state/useStoredReply";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { dotted, formatNumericDate } from "../../laps/wording";
import { endOfDay, startOfDay } from "../../sessions/library";
import { CornerHistory } from "./CornerHistory";
import { EvolutionStudy } from "./EvolutionStudy";
import { ProgressChart } from "./ProgressChart";

type Metric = "bestLapMs" | "averageMs" | "consistencyMs";
const METRICS: readonly Metric[] = ["bestLapMs", "averageMs", "consistencyMs"];

function upTo(value: number | null, decimals: number, suffix: string, locale: string) {
  if (value === null || !Number.isFinite(value)) {
    return NO_VALUE;
  }
  return value.toLocaleString(locale, { maximumFractionDigits: decimals }) + suffix;
}

// Both progress queries refuse a blank key, which a session brought in from elsewhere may hold.
function namesCarAndTrack({ carKey, trackKey }: SessionCatalogEntry) {
  return Boolean(carKey?.trim() && trackKey?.trim());
}

export function ProgressTab() {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const catalog = useStoredReply(() => request("session_catalog"), []);
  const [chosen, setChosen] = useState("");
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [metric, setMetric] = useState<Metric>("bestLapMs");
  const combos = (catalog.data ?? []).filter((entry) => entry.own && namesCarAndTrack(entry));
  const combo = combos.find((entry) => entry.id === chosen) ?? combos[0];
  const query = {
    gameId: combo?.gameId ?? "",
    carKey: combo?.carKey ?? "",
    trackKey: combo?.trackKey ?? "",
    fromMs: from ? (startOfDay(from) ?? null) : null,
    toMs: to ? (endOfDay(to) ?? null) : null,
  };
  const progress = useStoredReply(
    async () => (combo ? (await request("session_progress", query)).sessions : []),
    [combo?.id, from, to],
  );

  if (catalog.error || progress.error) {
    const retry = () => (catalog.error ? catalog.reload() : progress.reload());
    return (
      <Banner action={<Button onClick={retry}>{t("sessions.retry")}</Button>}>
        {t("progress.error")}
      </Banner>
    );
  }
  if (!catalog.data) {
    return <Hint>{t("progress.loading")}</Hint>;
  }
  if (!combo) {
    return (
      <div className="analysis-tab">
        <Hint>{t("progress.noCombination")}</Hint>
        <Button onClick={() => setPage("sessions")}>{t("progress.organize")}</Button>
      </div>
    );
  }
  const sessions: readonly SessionProgress[] = progress.data ?? [];
  return (
    <div className="analysis-tab progress-tab">
      <div className="row analysis-pickers">
        <Field label={t("progress.combination")}>
          <Select
            value={combo.id}
            onChange={(id) => setChosen(String(id))}
            options={combos.map((entry) => ({
              value: entry.id,
              label: dotted(
                (entry.gameId ?? "").toUpperCase(),
                carDisplayName(entry.carName, language),
                trackDisplayName(entry.trackName, language),
              ),
            }))}
          />
        </Field>
        <Field label={t("history.from")}>
          <DateInput value={from} max={to || undefined} onChange={setFrom} />
        </Field>
        <Field label={t("history.to")}>
          <DateInput value={to} min={from || undefined} onChange={setTo} />
        </Field>
        <Button variant="ghost" onClick={() => (setFrom(""), setTo(""))}>
          {t("history.clear")}
        </Button>
      </div>
      <Hint>{t("progress.hint")}</Hint>
      {progress.loading && !progress.data ? (
        <Hint>{t("progress.loading")}</Hint>
      ) : sessions.length === 0 ? (
        <Hint>{t("progress.noSessions")}</Hint>
      ) : (
        <>
          <Segmented<Metric>
            value={metric}
            onChange={setMetric}
            options={METRICS.map((value) => ({ value, label: t(`progress.metric.${value}`) }))}
          />
          <ProgressChart
            points={sessions.map((one) => ({ timeMs: one.startedMs, value: one[metric] }))}
          />
          <Heading>{t("progress.table")}</Heading>
          <div className="table-scroll">
            <table className="data-table">
              <thead>
                <tr>
                  <th>{t("sessions.date")}</th>
                  <th>{t("progress.officialRecorded")}</th>
                  <th>{t("progress.metric.bestLapMs")}</th>
                  <th>{t("progress.metric.averageMs")}</th>
                  <th>{t("progress.metric.consistencyMs")}</th>
                  <th>{t("progress.validLaps")}</th>
                  <th>{t("progress.otherLaps")}</th>
                </tr>
              </thead>
              <tbody>
                {sessions.map((one) => (
                  <tr key={one.sessionId}>
                    <td>
                      <button
                        type="button"
                        className="link"
                        onClick={() => openAnalysis({ tab: "report", sessionId: one.sessionId })}
                      >
                        {one.title || formatNumericDate(one.startedMs, locale)}
                      </button>
                    </td>
                    <td>
                      {one.eligibleLaps}/{one.totalLaps}
                    </td>
                    <td>{formatLapTime(one.bestLapMs)}</td>
                    <td>{formatLapTime(one.averageMs)}</td>
                    <td>
                      {upTo(
                        one.consistencyMs === null ? null : one.consistencyMs / 1000,
                        3,
                        " s",
                        locale,
                      )}
                    </td>
                    <td>{upTo(one.validPercent, 1, "%", locale)}</td>
                    <td>
                      {t("progress.otherCounts", {
                        invalid: one.invalidLaps,
                        estimated: one.estimatedLaps,
                      })}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
      <CornerHistory query={query} />
      <EvolutionStudy sessions={sessions} />
    </div>
  );
}
