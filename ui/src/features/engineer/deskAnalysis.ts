import type { Translate } from "@/i18n";
import type { LapSummary } from "@/telemetry/records";
import { formatLapTime } from "@/telemetry/times";

export interface StudyLaps {
  last: LapSummary;
  /** The valid traced lap with the lowest time, when that is not the last one. */
  best: LapSummary | null;
  /** The last lap is itself the valid best. */
  lastIsBest: boolean;
}

/** The last traced lap against the best one, or null while no lap has a trace. */
export function pickStudyLaps(laps: readonly LapSummary[]): StudyLaps | null {
  const traced = laps.filter((lap) => lap.hasTrace);
  const last = traced.at(-1);
  if (!last) {
    return null;
  }
  const fastest = traced
    .filter((lap) => lap.valid && lap.timeMs > 0)
    .reduce<LapSummary | null>(
      (best, lap) => (!best || lap.timeMs < best.timeMs ? lap : best),
      null,
    );
  const lastIsBest = fastest === last;
  return { last, best: lastIsBest ? null : fastest, lastIsBest };
}

/** The line above the two laps: "best lap" is claimed only for a valid best. */
export function studyLine({ last, best, lastIsBest }: StudyLaps, t: Translate): string {
  const parts = [formatLapTime(last.timeMs)];
  if (best) {
    parts.push(`${t("engineer.desk.bestLap")} ${formatLapTime(best.timeMs)}`);
  } else if (lastIsBest) {
    parts.push(t("engineer.desk.isBest"));
  }
  return parts.join(" · ");
}
