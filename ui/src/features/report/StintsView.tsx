import { request } from "@/bridge/bridge";
import { Banner, Button, Disclosure, Hint, Section } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useStoredReply } from "@/state/useStoredReply";
import { formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { StrategyPlanner } from "../tools/StrategyPlanner";
import { reportNumber } from "./numbers";

export function StintsView({ sessionId }: { sessionId: string }) {
  const t = useT();
  const language = useLanguage();
  const loaded = useStoredReply(() => request("session_stints", { sessionId }), [sessionId]);
  if (loaded.error) {
    return (
      <Banner action={<Button onClick={loaded.reload}>{t("sessions.retry")}</Button>}>
        {t("stints.error")}
      </Banner>
    );
  }
  if (!loaded.data) {
    return <Hint>{t("report.loading")}</Hint>;
  }
  const { stints, truncated, traceLimited, fuelUnit } = loaded.data;
  return (
    <div className="stints">
      <Hint>{t("stints.intro")}</Hint>
      <Hint>{t("stints.provisional")}</Hint>
      {truncated && <Banner tone="info">{t("stints.truncated")}</Banner>}
      {traceLimited && <Banner tone="info">{t("stints.traceLimited")}</Banner>}
      {stints.length === 0 && <Hint>{t("stints.empty")}</Hint>}
      <Section title={t("stints.strategy")} defaultOpen={false}>
        <StrategyPlanner
          key={sessionId}
          unit={fuelUnit || undefined}
          source={loaded.data}
          sessionId={sessionId}
        />
      </Section>
      {stints.map((stint, index) => {
        const total = stint.laps.length;
        const first = stint.laps[0]?.number ?? NO_VALUE;
        const last = stint.laps.at(-1)?.number ?? NO_VALUE;
        return (
          <article key={index} className="stint-card">
            <strong>{t("stints.heading", { n: index + 1, first, last })}</strong>
            <Hint>
              {t(`stints.${stint.boundary}`)} · {t("stints.use", { n: stint.eligibleLaps, total })}
            </Hint>
            <dl className="kv-grid">
              <div>
                <dt>{t("stints.best")}</dt>
                <dd>{formatLapTime(stint.bestLapMs)}</dd>
              </div>
              <div>
                <dt>{t("stints.average")}</dt>
                <dd>{formatLapTime(stint.averageMs)}</dd>
              </div>
              <div>
                <dt>{t("stints.consistency")}</dt>
                <dd>
                  {reportNumber(
                    stint.consistencyMs === null ? null : stint.consistencyMs / 1000,
                    { language },
                    2,
                    " s",
                  )}
                </dd>
              </div>
              <div>
                <dt>{t("stints.fuel")}</dt>
                <dd>
                  {reportNumber(stint.fuelUsed, { language }, 2)}{" "}
                  {fuelUnit || t("stints.unknownUnit")}
                </dd>
              </div>
            </dl>
            <Hint>{t("stints.thresholds")}</Hint>
            <Hint>{t("stints.fuelCoverage", { n: stint.fuelLaps, total })}</Hint>
            <Hint>
              {stint.pitKnownLaps === total
                ? t("stints.covered")
                : t("stints.coverage", { known: stint.pitKnownLaps, total })}
            </Hint>
            <Disclosure label={t("stints.details")}>
              <table className="data-table">
                <thead>
                  <tr>
                    <th>{t("stints.lap")}</th>
                    <th>{t("stints.time")}</th>
                    <th>{t("stints.eligible")}</th>
                  </tr>
                </thead>
                <tbody>
                  {stint.laps.map((lap) => (
                    <tr key={lap.lapId || lap.number}>
                      <td>{lap.number}</td>
                      <td>{formatLapTime(lap.timeMs)}</td>
                      <td>
                        {lap.excluded ? t(`stints.excluded.${lap.excluded}`) : t("stints.included")}
                        {lap.inPit === null && ` · ${t("stints.unknownPit")}`}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </Disclosure>
          </article>
        );
      })}
    </div>
  );
}
