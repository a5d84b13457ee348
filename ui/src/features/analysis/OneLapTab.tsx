import { useMemo } from "react";
import { tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Button, Hint } from "@/controls";
import { useT } from "@/i18n";
import type { LapPick } from "@/bridge/methods/laps";
import { openAnalysis, useNavigation } from "@/state/navigation";
import { useStoredReply } from "@/state/useStoredReply";
import { LapPicker } from "../laps/LapPicker";
import { chosenLap, isSamePick, pickKey } from "../laps/picks";
import { useStoredSession } from "../laps/storedSessions";
import { dotted, driverName } from "../laps/wording";
import { LapView } from "../lapview/LapView";
import { zonesOfLap } from "./zones";

interface OneLapTabProps {
  rows: readonly StoredSession[];
  pick: LapPick | null;
}

export function OneLapTab({ rows, pick }: OneLapTabProps) {
  const t = useT();
  const focus = useNavigation((navigation) => navigation.analysis.focus);
  const lap = chosenLap(pick);
  const sessionId = lap?.sessionId;
  const analyses = useStoredReply(
    async () => (sessionId ? ((await tryRequest("lap_analyses", { sessionId })) ?? []) : []),
    [sessionId],
  );
  const zones = useMemo(
    () => (lap ? zonesOfLap(analyses.data ?? [], lap) : []),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the pick by its identity
    [analyses.data, pickKey(lap)],
  );
  const row = useStoredSession(pick?.sessionId, rows) ?? undefined;
  const lapRow = lap ? row : undefined;
  const name = lap ? dotted(driverName(t, lapRow), t("laps.lap", { n: lap.lap })) : "";
  const names = useMemo(() => [name, ""] as const, [name]);
  const sessionRows = useMemo(() => [lapRow, undefined] as const, [lapRow]);
  const initialFraction =
    lap && focus && isSamePick(focus, lap) && focus.fraction !== undefined
      ? focus.fraction
      : undefined;
  return (
    <div className="analysis-tab">
      <div className="row analysis-pickers">
        <LapPicker
          label={t("laps.lapChoice")}
          sessions={rows}
          chosen={row}
          pick={pick}
          onChange={(next) =>
            useNavigation.setState(({ analysis }) => ({ analysis: { ...analysis, lap: next } }))
          }
        />
        {lap && (
          <Button
            icon="ChartSpline"
            onClick={() => openAnalysis({ tab: "compare", compare: { a: lap, b: null } })}
          >
            {t("analysis.compareWithAnother")}
          </Button>
        )}
      </div>
      {lap ? (
        <LapView
          key={pickKey(lap)}
          a={lap}
          b={null}
          names={names}
          rows={sessionRows}
          zones={analyses.loading && !analyses.data ? [] : zones}
          initialFraction={initialFraction}
        />
      ) : (
        <Hint>{t("laps.chooseHint")}</Hint>
      )}
    </div>
  );
}
