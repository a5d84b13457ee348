/** Which laps the study beside the report opens with. */
import type { CoachingReport, LapLoss } from "@/bridge/methods/report";

const isBest = (lap: LapLoss, report: CoachingReport) =>
  report.bestLap !== null &&
  (report.bestLap.lapId ? lap.lapId === report.bestLap.lapId : lap.lap === report.bestLap.lap);

/** A: the valid lap nearest the average that is not the best; B: the best lap. */
export function defaultStudyLaps(report: CoachingReport): {
  a: LapLoss | null;
  b: LapLoss | null;
} {
  const best = report.laps.find((lap) => isBest(lap, report)) ?? null;
  const average = report.averageMs ?? 0;
  const others = report.laps.filter((lap) => lap.valid && !isBest(lap, report));
  const nearest = others.reduce<LapLoss | null>(
    (found, lap) =>
      !found || Math.abs(lap.timeMs - average) < Math.abs(found.timeMs - average) ? lap : found,
    null,
  );
  return { a: nearest ?? best ?? report.laps[0] ?? null, b: best };
}

export { isBest as isReportBest };
