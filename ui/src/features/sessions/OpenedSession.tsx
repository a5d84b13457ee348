import { tryRequest } from "@/bridge/bridge";
import type { SessionCatalogEntry, StoredSession } from "@/bridge/methods/sessions";
import { Button, Hint } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { engineCommand } from "@/bridge/bridge";
import { useFollowing } from "@/state/following";
import { useStoredReply } from "@/state/useStoredReply";
import type { ReferenceSnapshot } from "@/telemetry/records";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { sameContext } from "../laps/picks";
import { dotted, formatStart } from "../laps/wording";
import { SessionAnalysis } from "../report/SessionAnalysis";
import { LapTable } from "./LapTable";
import { MetadataForm } from "./MetadataForm";
import { NamedReferences } from "./NamedReferences";
import { RaceHistory } from "./RaceHistory";
import { SetupByLap } from "./SetupByLap";
import { exportLaps } from "./sharing";

interface OpenedSessionProps {
  row: StoredSession;
  catalog: readonly SessionCatalogEntry[];
  live: StoredSession | null | undefined;
  /** The live session has an identified track. */
  liveTrackKnown: boolean;
  /** The live session's reference lap, marked in the table when it is one of this row's. */
  reference: ReferenceSnapshot | null;
  onChanged(): void;
}

export function OpenedSession({
  row,
  catalog,
  live,
  liveTrackKnown,
  reference,
  onChanged,
}: OpenedSessionProps) {
  const t = useT();
  const language = useLanguage();
  const following = useFollowing((state) => state.following);
  const laps = useStoredReply(
    async () => (await tryRequest("list_laps", { sessionId: row.id })) ?? [],
    [row.id],
  );
  const list = laps.data ?? [];
  const offersReference =
    liveTrackKnown && live?.id !== row.id && sameContext(live ?? undefined, row);
  const title = dotted(
    carDisplayName(row.carName, language),
    trackDisplayName(row.trackName, language),
    formatStart(row.startedMs, localeOf(language)),
  );
  const withTrace = list.some((lap) => lap.hasTrace);
  return (
    <div className="opened-session">
      {!following && <MetadataForm key={row.id} row={row} catalog={catalog} onSaved={onChanged} />}
      <NamedReferences row={row} laps={list} live={live} onChanged={onChanged} />
      {withTrace && (
        <div className="row">
          <Button icon="Sheet" onClick={() => void exportLaps(row.id, "csv")}>
            {t("sessions.exportAll")}
          </Button>
          <Hint>{t("sessions.exportHint")}</Hint>
        </div>
      )}
      <LapTable
        laps={list}
        fuelUnit={row.fuelUnit ?? ""}
        sessionId={row.id}
        reference={reference}
        onReference={
          offersReference
            ? (lap) =>
                void engineCommand({
                  type: "setStoredReference",
                  sessionId: row.id,
                  lapId: lap.lapId,
                  lap: lap.number,
                  timeMs: lap.timeMs,
                })
            : undefined
        }
      />
      <RaceHistory sessionId={row.id} />
      <SetupByLap laps={list} />
      {withTrace && <SessionAnalysis sessionId={row.id} title={title} row={row} />}
    </div>
  );
}
