import { classNames } from "@/base/classNames";
import { Badge, IconButton } from "@/controls";
import { useLanguage, useT, type Translate } from "@/i18n";
import { useSettings } from "@/settings/store";
import { openAnalysis } from "@/state/navigation";
import { fixedIn } from "@/telemetry/decimalMark";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { conversionOf } from "@/telemetry/units";
import { NO_VALUE } from "@/telemetry/wording";
import type { LapSummary, ReferenceSnapshot } from "@/telemetry/records";
import { bestLapOf, isSameLap, pickOf } from "../laps/picks";
import { exportLaps } from "./sharing";

interface LapTableProps {
  laps: readonly LapSummary[];
  fuelUnit: string;
  /** The session the laps belong to, for their links to the track and exports. */
  sessionId?: string;
  /**
   * The laps, by id, that the store has, when not all of them are: a lap outside it (a demo's, one
   * on its way to the store or held in memory after a failed save) has no link, as none could open
   * it.
   */
  storedLaps?: ReadonlySet<string>;
  /** Given when the laps can become the live reference. */
  onReference?(lap: LapSummary): void;
  reference?: ReferenceSnapshot | null;
}

function validity(t: Translate, lap: LapSummary) {
  if (lap.valid && !lap.drift) {
    return <Badge tone="ok">✓</Badge>;
  }
  const reason = lap.drift
    ? t("laps.drift")
    : lap.invalidReason === "partial lap"
      ? t("sessions.partialLap")
      : lap.invalidReason === "invalidated by the game"
        ? t("sessions.invalidated")
        : (lap.invalidReason ?? NO_VALUE);
  return <Badge tone="warn">{reason}</Badge>;
}

/**
 * A lap joined after its start: its distance covers only what was driven, against the whole lap's
 * time, and its samples do not begin at the line, so neither its average nor a delta against it
 * would be true.
 */
const isPartial = (lap: LapSummary) => lap.invalidReason === "partial lap";

function isReference(lap: LapSummary, reference: ReferenceSnapshot | null | undefined) {
  if (!reference) {
    return false;
  }
  return reference.lapId
    ? reference.lapId === lap.lapId
    : isSameLap(
        { lap: lap.number, timeMs: lap.timeMs },
        { lap: reference.lap, timeMs: reference.timeMs },
      );
}

export function LapTable({
  laps,
  fuelUnit,
  sessionId,
  storedLaps,
  onReference,
  reference,
}: LapTableProps) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const speed = conversionOf({ id: "vehicle.speed", unit: "m/s" }, units);
  const best = bestLapOf(laps);
  const withLinks = !storedLaps || storedLaps.size > 0;
  return (
    <div className="table-scroll">
      <table className="data-table lap-table">
        <thead>
          <tr>
            <th>{t("sessions.lap")}</th>
            <th>{t("sessions.time")}</th>
            <th>{t("sessions.delta")}</th>
            <th>{t("sessions.fuel")}</th>
            <th>{t("sessions.avgSpeed")}</th>
            <th>{t("sessions.valid")}</th>
            {onReference && <th>{t("sessions.reference")}</th>}
            {sessionId && withLinks && <th>{t("sessions.trackColumn")}</th>}
          </tr>
        </thead>
        <tbody>
          {laps.map((lap) => {
            const isBest = best !== undefined && lap === best;
            return (
              <tr
                key={lap.lapId || `${lap.number}-${lap.timeMs}`}
                className={classNames(isBest && "best")}
              >
                <td data-label={t("sessions.lap")}>{lap.number}</td>
                <td data-label={t("sessions.time")}>
                  {formatLapTime(lap.timeMs)}{" "}
                  {lap.estimated && <Badge tone="info">{t("sessions.estimated")}</Badge>}
                </td>
                <td data-label={t("sessions.delta")}>
                  {!best || isBest ? NO_VALUE : formatDelta(lap.timeMs - best.timeMs, language)}
                </td>
                <td data-label={t("sessions.fuel")}>
                  {lap.fuelUsed === null
                    ? NO_VALUE
                    : `${fixedIn(language, lap.fuelUsed, 2)} ${fuelUnit}`.trim()}
                </td>
                <td data-label={t("sessions.avgSpeed")}>
                  {isPartial(lap)
                    ? NO_VALUE
                    : `${Math.round(lap.avgSpeed * speed.factor + speed.offset)} ${speed.unit}`}
                </td>
                <td data-label={t("sessions.valid")}>
                  {validity(t, lap)}{" "}
                  {lap.rewinds > 0 && (
                    <Badge tone="info">{t("laps.rewinds", { n: lap.rewinds })}</Badge>
                  )}
                </td>
                {onReference && (
                  <td data-label={t("sessions.reference")}>
                    {isReference(lap, reference) ? (
                      <Badge tone="ok">{t("sessions.ref")}</Badge>
                    ) : (
                      lap.hasSamples &&
                      !isPartial(lap) && (
                        <button type="button" className="link" onClick={() => onReference(lap)}>
                          {t("sessions.setReference")}
                        </button>
                      )
                    )}
                  </td>
                )}
                {sessionId && withLinks && (
                  <td className="lap-links" data-label={t("sessions.trackColumn")}>
                    {lap.hasTrace && (storedLaps?.has(lap.lapId) ?? true) && (
                      <>
                        <IconButton
                          icon="Map"
                          label={t("sessions.seeOnTrack")}
                          onClick={() => openAnalysis({ tab: "lap", lap: pickOf(sessionId, lap) })}
                        />
                        <IconButton
                          icon="Sheet"
                          label={t("sessions.lapCsv")}
                          onClick={() => void exportLaps(sessionId, "csv", lap)}
                        />
                        <IconButton
                          icon="FileDown"
                          label={t("sessions.lapMotec")}
                          onClick={() => void exportLaps(sessionId, "motec", lap)}
                        />
                      </>
                    )}
                  </td>
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
