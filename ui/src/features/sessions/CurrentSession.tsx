import { useMemo } from "react";
import { engineCommand, tryRequest } from "@/bridge/bridge";
import { Hint } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useLive } from "@/state/live";
import { useStoredReply } from "@/state/useStoredReply";
import type { LiveTelemetryStore } from "@/telemetry/live";
import { fuelUnitOf } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import type { LapSummary } from "@/telemetry/records";
import { trackDisplayName } from "@/telemetry/wording";
import { dotted } from "../laps/wording";
import { LapTable } from "./LapTable";

interface CurrentSessionProps {
  session: NonNullable<LiveTelemetryStore["session"]>;
  fuelUnit: string;
  game: string | undefined;
  /**
   * The laps that the store has, which alone can be opened and exported. Neither a demo's laps nor
   * one on its way to the store, or held in memory after a failed save, are among them; the laps of
   * a live session stay there once the game is disconnected.
   */
  storedLaps: ReadonlySet<string>;
}

const NO_LAPS: readonly LapSummary[] = [];

/**
 * The ids of the session's laps that the store has, asked again with each save: a lap that the
 * live session counts is not among them before its own.
 */
function useStoredLaps(sessionId: string): ReadonlySet<string> {
  const stored = useStoredReply(
    async () => (await tryRequest("list_laps", { sessionId })) ?? NO_LAPS,
    [sessionId],
  );
  return useMemo(() => new Set((stored.data ?? NO_LAPS).map((lap) => lap.lapId)), [stored.data]);
}

/**
 * The session being driven, as the live store has it, once it has a lap. A session that is not
 * stored, such as the demo's, or not yet, takes the fuel unit of its game.
 */
export function DrivenSession({ storedFuelUnit }: { storedFuelUnit: string | null | undefined }) {
  const session = useLive("session");
  const game = useLive("status", (status) => status?.game);
  const storedLaps = useStoredLaps(session?.sessionId ?? "");
  const fuelUnit = storedFuelUnit || (game ? fuelUnitOf(game) : "");
  return session && session.laps.length > 0 ? (
    <CurrentSession session={session} fuelUnit={fuelUnit} game={game} storedLaps={storedLaps} />
  ) : null;
}

/** The session being driven: its laps, newest first, and the lap the deltas are taken against. */
export function CurrentSession({ session, fuelUnit, game, storedLaps }: CurrentSessionProps) {
  const t = useT();
  const language = useLanguage();
  const reference = session.reference ?? null;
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
        storedLaps={storedLaps}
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
