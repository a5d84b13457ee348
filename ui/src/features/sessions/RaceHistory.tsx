import { request } from "@/bridge/bridge";
import type { SessionEvent } from "@/bridge/methods/report";
import { Banner, Button, Heading, Hint } from "@/controls";
import { localeOf, useLanguage, useT, type Translate } from "@/i18n";
import { useStoredReply } from "@/state/useStoredReply";
import { formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { dotted } from "../laps/wording";
import { historyDuration, isComplete, pitVisits } from "./raceHistory";

export const HISTORY_LIMIT = 500;

const EVENT_TEXT = {
  sessionStarted: "raceHistory.eventSessionStarted",
  lapCompleted: "raceHistory.eventLapCompleted",
  pitEntry: "raceHistory.eventPitEntry",
  pitExit: "raceHistory.eventPitExit",
  pitInterrupted: "raceHistory.eventPitInterrupted",
  sessionEnded: "raceHistory.eventSessionEnded",
} as const;

function eventLabel(t: Translate, event: SessionEvent): string {
  return dotted(
    t(EVENT_TEXT[event.kind]),
    event.lap !== null && event.lap !== undefined && t("raceHistory.lapLabel", { lap: event.lap }),
    event.position !== null &&
      event.position !== undefined &&
      t("raceHistory.positionLabel", { position: event.position }),
    event.kind === "pitInterrupted" && t("raceHistory.incompleteVisit"),
  );
}

export function RaceHistory({ sessionId }: { sessionId: string }) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const history = useStoredReply(
    () => request("session_race_history", { sessionId, limit: HISTORY_LIMIT }),
    [sessionId],
    { race: true },
  );
  const when = (ms: number) =>
    new Date(ms).toLocaleString(locale, { dateStyle: "medium", timeStyle: "medium" });

  let body;
  if (history.error) {
    body = (
      <Banner
        action={
          <Button onClick={history.reload} disabled={history.loading}>
            {t("raceHistory.retry")}
          </Button>
        }
      >
        {t("raceHistory.loadFailed")}
      </Banner>
    );
  } else if (!history.data) {
    body = <Hint>{t("raceHistory.loading")}</Hint>;
  } else {
    const { events, observation } = history.data;
    const total = Math.max(0, Math.floor(history.data.totalEvents || 0));
    const visits = pitVisits(events);
    const standings = [...(observation?.standings ?? [])].sort((a, b) => a.position - b.position);
    body = (
      <>
        <h4>{t("raceHistory.lastObserved")}</h4>
        {!observation ? (
          <Hint>{t("raceHistory.noObservation")}</Hint>
        ) : (
          <>
            <Hint>
              {t("raceHistory.observedAt", { time: when(observation.observedAtMs) })} ·{" "}
              {t("raceHistory.observationNotOfficial")}
            </Hint>
            <Hint>
              {t("raceHistory.provenanceLabel")}:{" "}
              {observation.provenance === "normalizedTelemetry"
                ? t("raceHistory.provenanceNormalizedTelemetry")
                : observation.provenance || NO_VALUE}{" "}
              · {t("raceHistory.positionObserved")}: {observation.position ?? NO_VALUE}
            </Hint>
            <div className="table-scroll">
              <table className="data-table">
                <thead>
                  <tr>
                    <th>{t("raceHistory.positionColumn")}</th>
                    <th>{t("raceHistory.carColumn")}</th>
                    <th>{t("raceHistory.lapsColumn")}</th>
                    <th>{t("raceHistory.lastLapColumn")}</th>
                    <th>{t("raceHistory.bestLapColumn")}</th>
                    <th>{t("raceHistory.gapColumn")}</th>
                  </tr>
                </thead>
                <tbody>
                  {standings.length === 0 ? (
                    <tr>
                      <td colSpan={6}>{t("raceHistory.noStandings")}</td>
                    </tr>
                  ) : (
                    standings.map((car) => (
                      <tr key={`${car.position}-${car.name}`}>
                        <td>{car.position}</td>
                        <td>
                          {car.name}
                          <small className="muted">
                            {dotted(car.team, car.class, car.number && `#${car.number}`)}
                          </small>
                        </td>
                        <td>{car.laps ?? NO_VALUE}</td>
                        <td>{formatLapTime(car.lastLapMs)}</td>
                        <td>{formatLapTime(car.bestLapMs)}</td>
                        <td>{historyDuration(car.gapMs, language)}</td>
                      </tr>
                    ))
                  )}
                </tbody>
              </table>
            </div>
          </>
        )}

        <h4>{t("raceHistory.pitVisits")}</h4>
        <Hint className={observation && !observation.pitSignalAvailable ? "warn-text" : undefined}>
          {!observation
            ? t("raceHistory.pitSignalUnknown")
            : observation.pitSignalAvailable
              ? t("raceHistory.pitSignalAvailable")
              : t("raceHistory.pitSignalUnavailable")}
        </Hint>
        <Hint>{t("raceHistory.pitCoverageNote")}</Hint>
        {visits.length === 0 ? (
          <Hint>{t("raceHistory.noPitVisits")}</Hint>
        ) : (
          <div className="table-scroll">
            <table className="data-table pit-visits">
              <thead>
                <tr>
                  <th>{t("raceHistory.visitStatusColumn")}</th>
                  <th>{t("raceHistory.entryColumn")}</th>
                  <th>{t("raceHistory.exitColumn")}</th>
                  <th>{t("raceHistory.pitIntervalColumn")}</th>
                  <th>{t("raceHistory.stationaryColumn")}</th>
                </tr>
              </thead>
              <tbody>
                {visits.map((visit, index) => {
                  const complete = isComplete(visit);
                  return (
                    <tr key={visit.entry?.id ?? visit.end?.id ?? index}>
                      <td>
                        {complete
                          ? t("raceHistory.completeVisit")
                          : t("raceHistory.incompleteVisit")}
                      </td>
                      <td>
                        {visit.entry ? when(visit.entry.atMs) : t("raceHistory.notInLoadedWindow")}
                      </td>
                      <td>
                        {visit.end?.kind === "pitExit"
                          ? when(visit.end.atMs)
                          : t("raceHistory.notObserved")}
                      </td>
                      <td>
                        {complete ? historyDuration(visit.end?.durationMs, language) : NO_VALUE}
                      </td>
                      <td>{historyDuration(visit.end?.stationaryMs, language)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        )}

        <h4>{t("raceHistory.timeline")}</h4>
        <Hint>
          {t("raceHistory.eventWindowNote")}{" "}
          {total > events.length
            ? t("raceHistory.eventCountPartial", { shown: events.length, total })
            : t("raceHistory.eventCountAll", { count: events.length })}
        </Hint>
        <ol className="race-timeline">
          {events.map((event) => (
            <li key={event.id}>
              <time>{when(event.atMs)}</time> {eventLabel(t, event)}
            </li>
          ))}
        </ol>
      </>
    );
  }
  return (
    <section className="race-history" aria-label={t("raceHistory.title")}>
      <Heading>{t("raceHistory.title")}</Heading>
      <Hint>{t("raceHistory.description")}</Hint>
      {body}
    </section>
  );
}
