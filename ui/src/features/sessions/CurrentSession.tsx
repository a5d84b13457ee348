import { useMemo } from "react";
import { engineCommand } from "@/bridge/bridge";
import { Hint } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useLive } from "@/state/live";
import { unsavedLaps, usePendingSaves } from "@/state/pendingSaves";
import type { LiveTelemetryStore } from "@/telemetry/live";
import { fuelUnitOf } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import { trackDisplayName } from "@/telemetry/wording";
import { dotted } from "../laps/wording";
import { LapTable } from "./LapTable";

interface CurrentSessionProps {
  session: NonNullable<LiveTelemetryStore["session"]>;
  fuelUnit: string;
  game: string | undefined;
  /**
   * Only a live source's laps are stored, and so can be opened and exported, each once its save
   * has come through.
   */
  stored: boolean;
}

/**
 * The session being driven, as the live store has it, once it has a lap. A session that is not
 * stored, such as the demo's, or not yet, takes the fuel unit of its game.
 */
export function DrivenSession({ storedFuelUnit }: { storedFuelUnit: string | null | undefined }) {
  const session = useLive("session");
  const game = useLive("status", (status) => status?.game);
  const stored = useLive("status", (status) => status?.source === "live");
  const fuelUnit = storedFuelUnit || (game ? fuelUnitOf(game) : "");
  return session && session.laps.length > 0 ? (
    <CurrentSession session={session} fuelUnit={fuelUnit} game={game} stored={stored} />
  ) : null;
}

/** The session being driven: its laps, newest first, and the lap the deltas are taken against. */
export function CurrentSession({ session, fuelUnit, game, stored }: CurrentSessionProps) {
  const t = useT();
  const language = useLanguage();
  const reference = session.reference ?? null;
  const pending = usePendingSaves((saves) => saves.pending);
  const unsaved = useMemo(
    () => unsavedLaps(pending, session.sessionId),
    [pending, session.sessionId],
  );
  return (
    <section className="live-card card" aria-label={t("sessions.current")}>
      <h3>{dotted(t("sessions.current"), trackDisplayName(session.track.name, language))}</h3>
      {reference && (
        <Hint>
          {dotted(
            t("sessions.reference"),
            `${t("sessions.lap")} ${reference.lap}`,
            formatLapTime(reference.timeMs),
            t(`sessions.mode.${reference.mode}`),
            t(`sessions.source.${reference.source ?? "geometry"}`),
          )}
        </Hint>
      )}
      {game === "ams2" && <Hint>{t("sessions.ams2Temperature")}</Hint>}
      <LapTable
        laps={[...session.laps].reverse()}
        fuelUnit={fuelUnit}
        sessionId={session.sessionId}
        stored={stored}
        unsaved={unsaved}
        reference={reference}
        onReference={(lap) =>
          void engineCommand({
            type: "setReference",
            mode: "selected",
            lapId: lap.lapId,
            lap: lap.number,
            timeMs: lap.timeMs,
          })
        }
      />
    </section>
  );
}
