import { useState } from "react";
import { errorText } from "@/base/errors";
import { request } from "@/bridge/bridge";
import type { CoachingReport } from "@/bridge/methods/report";
import { Badge, Banner, Button, Hint } from "@/controls";
import { localeOf, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { openAnalysis } from "@/state/navigation";
import { clamp } from "@/base/numbers";
import { findingText, opportunities, textOf, type Opportunity } from "./findings";
import { metres, reportNumber, speedKmh, type ReportFormat } from "./numbers";

type SaveState = "idle" | "saving" | "saved" | "error" | "limit";

function SaveExercise({ sessionId, opportunity }: { sessionId: string; opportunity: Opportunity }) {
  const t = useT();
  const [state, setState] = useState<SaveState>("idle");
  async function save() {
    setState("saving");
    try {
      await request("training_goal_create", {
        sessionId,
        zone: opportunity.zone.zone,
        exercise: opportunity.exercise,
      });
      setState("saved");
    } catch (error) {
      setState(errorText(error).includes("training goal limit reached") ? "limit" : "error");
    }
  }
  return (
    <>
      <Button
        icon="Save"
        disabled={state === "saving" || state === "saved"}
        onClick={() => void save()}
      >
        {state === "saving"
          ? t("coaching.saving")
          : state === "saved"
            ? t("coaching.saved")
            : t("coaching.save")}
      </Button>
      {state === "limit" && <Banner>{t("coaching.limit")}</Banner>}
      {state === "error" && <Banner>{t("coaching.saveFailed")}</Banner>}
    </>
  );
}

interface CoachingProps {
  sessionId: string;
  report: CoachingReport;
  format: ReportFormat;
  /** Somebody else's session: nothing of it becomes the user's exercise. */
  fromOtherDriver: boolean;
  /** With the map alongside, a card focuses its zone there instead of leaving the page. */
  onFocusZone?: (zone: number) => void;
}

export function Coaching({
  sessionId,
  report,
  format,
  fromOtherDriver,
  onFocusZone,
}: CoachingProps) {
  const t = useT();
  const following = useFollowing((state) => state.following);
  const chosen = opportunities(report);
  const brakeKnown = !report.missing.includes("brake");
  if (chosen.length === 0) {
    return <Banner tone="info">{t("coaching.noOpportunities")}</Banner>;
  }
  const pair = (typical: string, best: string) => `${typical} / ${best}`;
  return (
    <div className="coaching">
      <Hint>{t("coaching.intro")}</Hint>
      {chosen.map((opportunity) => {
        const { zone, first, exercise } = opportunity;
        const text = findingText(t, first, report.zones, format);
        const lap =
          report.laps.find((one) => zone.bestLapId && one.lapId === zone.bestLapId) ??
          (zone.bestLapId ? undefined : report.laps.find((one) => one.lap === zone.bestLap));
        const fraction = zone.bestStartFraction;
        const seconds =
          opportunity.gainMs === null
            ? null
            : (opportunity.gainMs / 1000).toLocaleString(localeOf(format.language), {
                maximumFractionDigits: 3,
              });
        return (
          <article key={zone.zone} className="coaching-card">
            <header className="row">
              <strong>
                {t("laps.braking", { n: zone.zone })} · {reportNumber(zone.startM, format, 0, " m")}
              </strong>
              {seconds !== null && (
                <Badge tone="info">{t("coaching.observedLoss", { seconds })}</Badge>
              )}
            </header>
            <p>{t("coaching.reference", { lap: zone.bestLap })}</p>
            <dl className="coaching-evidence">
              {brakeKnown && (
                <>
                  <dt>{t("report.brakePoint")}</dt>
                  <dd>
                    {pair(metres(zone.typical.startM, format), metres(zone.best.startM, format))}
                  </dd>
                </>
              )}
              <dt>{t("report.minSpeed")}</dt>
              <dd>
                {pair(speedKmh(zone.typical.minKmh, format), speedKmh(zone.best.minKmh, format))}
              </dd>
              {brakeKnown && (
                <>
                  <dt>{t("report.peak")}</dt>
                  <dd>
                    {pair(
                      reportNumber(zone.typical.peakBrake, format, 0, "%"),
                      reportNumber(zone.best.peakBrake, format, 0, "%"),
                    )}
                  </dd>
                </>
              )}
            </dl>
            <Hint>{t("coaching.evidenceOrder")}</Hint>
            <p>
              <strong>{t("coaching.interpretation")}</strong>{" "}
              {textOf(t, `coaching.interpret.${exercise}`)}
            </p>
            {exercise !== "sectionLoss" && text.advice && (
              <p>
                <strong>{t("coaching.adjustment")}</strong> {text.advice}
              </p>
            )}
            {text.setup && (
              <p>
                <strong>{t("report.setup")}</strong> {text.setup}
              </p>
            )}
            <p>
              <strong>{t("coaching.exercise")}</strong> {textOf(t, `coaching.exercise.${exercise}`)}
            </p>
            <div className="row">
              {!following && !fromOtherDriver && (
                <SaveExercise sessionId={sessionId} opportunity={opportunity} />
              )}
              {onFocusZone ? (
                <Button icon="Map" onClick={() => onFocusZone(zone.zone)}>
                  {t("coaching.seeOnMap")}
                </Button>
              ) : (
                <Button
                  icon="Map"
                  disabled={!lap || fraction === null}
                  onClick={() => {
                    if (!lap || fraction === null) {
                      return;
                    }
                    const pick = {
                      sessionId,
                      lapId: lap.lapId || undefined,
                      lap: lap.lap,
                      timeMs: lap.timeMs,
                    };
                    openAnalysis({
                      tab: "lap",
                      lap: pick,
                      focus: { ...pick, fraction: clamp(fraction, 0, 1) },
                    });
                  }}
                >
                  {t("coaching.viewSection")}
                </Button>
              )}
            </div>
          </article>
        );
      })}
    </div>
  );
}
