import type { LapAnalysis, LapPick } from "@/bridge/methods/laps";
import { isSameLap } from "../laps/picks";
import type { BrakingZoneMark } from "../lapview/corners";

/** The braking zones of the picked lap, numbered from 1 in the order the analysis found them. */
export function zonesOfLap(analyses: readonly LapAnalysis[], pick: LapPick): BrakingZoneMark[] {
  const analysis =
    analyses.find((one) => pick.lapId && one.lapId === pick.lapId) ??
    analyses.find(
      (one) =>
        !one.lapId &&
        isSameLap({ lap: one.lap, timeMs: one.timeMs }, { lap: pick.lap, timeMs: pick.timeMs }),
    );
  return analysis?.braking.map((zone, index) => ({ zone: index + 1, startM: zone.startM })) ?? [];
}
