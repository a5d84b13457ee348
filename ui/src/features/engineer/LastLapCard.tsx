import { useEffect, useMemo, useState } from "react";
import { request, tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Card, Hint, Toggle } from "@/controls";
import { useT, type Translate } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { useLive } from "@/state/live";
import { usePendingSaves } from "@/state/pendingSaves";
import type { LapSummary } from "@/telemetry/records";
import { zonesOfLap } from "../analysis/zones";
import { pickKey, pickOf } from "../laps/picks";
import { sessionsWithLaps } from "../laps/storedSessions";
import { dotted } from "../laps/wording";
import type { BrakingZoneMark } from "../lapview/corners";
import { LapView } from "../lapview/LapView";
import { pickStudyLaps, studyLine, type StudyLaps } from "./deskAnalysis";
import { useRemoteRole } from "./role";

interface DeskStudy {
  session: StoredSession;
  laps: StudyLaps;
  /** The braking zones of the last lap. */
  zones: BrakingZoneMark[];
}

type Loaded = DeskStudy | null | "loading";

async function loadStudy(): Promise<DeskStudy | null> {
  // The newest session with laps alone: the driver's whole history would cross the link at every
  // lap.
  const [session] = await sessionsWithLaps({}, 1);
  if (!session) {
    return null;
  }
  const [laps, analyses] = await Promise.all([
    request("list_laps", { sessionId: session.id }),
    tryRequest("lap_analyses", { sessionId: session.id }),
  ]);
  const study = pickStudyLaps(laps);
  if (!study) {
    return null;
  }
  const zones = zonesOfLap(analyses ?? [], pickOf(session.id, study.last));
  return { session, laps: study, zones };
}

/** Loads again whenever `moment` changes; the earlier study stays shown meanwhile. */
function useDeskStudy(shown: boolean, moment: string): Loaded {
  const [study, setStudy] = useState<Loaded>("loading");
  useEffect(() => {
    if (!shown) {
      return;
    }
    let current = true;
    loadStudy().then(
      (found) => current && setStudy(found),
      () => current && setStudy(null),
    );
    return () => void (current = false);
  }, [shown, moment]);
  return study;
}

/** "Ana · last lap (lap 7)" */
function lapName(t: Translate, driver: string, role: "lastLap" | "bestLap", lap: LapSummary) {
  return dotted(driver, `${t(`engineer.desk.${role}`)} (${t("report.lapN", { n: lap.number })})`);
}

function StudyView({ study }: { study: DeskStudy }) {
  const t = useT();
  const followed = useFollowing((state) => state.driverName);
  const { session, laps, zones } = study;
  const a = pickOf(session.id, laps.last);
  const b = laps.best && pickOf(session.id, laps.best);
  // A session of the driver's own names no driver: on this desk, that is the followed driver.
  const driver = session.driver || followed || t("engineer.desk.you");
  const names = useMemo(
    () =>
      [
        lapName(t, driver, "lastLap", laps.last),
        laps.best ? lapName(t, driver, "bestLap", laps.best) : "",
      ] as const,
    [t, driver, laps],
  );
  const rows = useMemo(() => [session, session] as const, [session]);
  return (
    <LapView
      key={`${pickKey(a)}-${pickKey(b)}`}
      compact
      a={a}
      b={b}
      names={names}
      rows={rows}
      zones={zones}
    />
  );
}

/** The driver's last lap against the session's best, reloaded at every new lap unless pinned. */
export function LastLapCard() {
  const t = useT();
  const shown = useSettings((settings) => settings.engineerDesk.analysis);
  const liveLaps = useLive("session", (session) => session?.laps.length ?? 0);
  // A new lap is listed once it is stored, a moment after the live session counts it: the study
  // is asked for then, and not before, as each ask crosses the link.
  const stored = usePendingSaves((saves) => saves.revision);
  // The driver's app answers only while the link is up: the desk opens before that.
  const connected = useRemoteRole(
    ({ status }) => status.role === "engineer" && status.state === "connected",
  );
  const [switching, setSwitching] = useState(true);
  const now = { connected, stored };
  const [pinned, setPinned] = useState({ moment: now, laps: liveLaps });
  const study = useDeskStudy(shown, JSON.stringify(switching ? now : pinned.moment));
  const newLaps = switching ? 0 : liveLaps - pinned.laps;
  return (
    <Card className="desk-analysis">
      <div className="row desk-card-head">
        <h2>{t("engineer.desk.analysis")}</h2>
        <Toggle
          label={t("engineer.desk.show")}
          checked={shown}
          onChange={(on) => patchSettings("engineerDesk", { analysis: on })}
        />
      </div>
      {!shown ? (
        <Hint>{t("engineer.desk.analysisHint")}</Hint>
      ) : (
        <>
          <Toggle
            label={t("engineer.desk.switchEachLap")}
            checked={switching}
            onChange={(on) => {
              setSwitching(on);
              setPinned({ moment: now, laps: liveLaps });
            }}
          />
          {study === "loading" ? (
            <Hint>{t("engineer.desk.loading")}</Hint>
          ) : study ? (
            <>
              <p data-testid="desk-study-line">
                {studyLine(study.laps, t)}
                {newLaps > 0 && ` · ${t("engineer.desk.newLaps", { n: newLaps })}`}
              </p>
              <StudyView study={study} />
            </>
          ) : (
            <Hint>{t("engineer.desk.noLaps")}</Hint>
          )}
        </>
      )}
    </Card>
  );
}
