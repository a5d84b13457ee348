import type { LapSummary } from "@/telemetry/records";
import { withoutOutliers } from "./stintBaseline";

/** What the live session offers the fuel card; null where nothing usable arrived. */
export interface LiveFuelNumbers {
  perLap: number | null;
  tank: number | null;
  lapMs: number | null;
}

const usable = (value: number) => Number.isFinite(value) && value > 0;

/** `read` gives a live channel's value by its id. */
export function liveFuelNumbers(
  read: (channelId: string) => number,
  laps: readonly LapSummary[],
  unit: string,
): LiveFuelNumbers {
  const perLap = ["fuel.avgRolling", "fuel.avgAll", "fuel.perLapGame"].map(read).find(usable);
  const capacity = unit === "%" ? 100 : read("fuel.capacity");
  const times = withoutOutliers(
    laps.filter((lap) => lap.valid && lap.timeMs > 0).map((lap) => lap.timeMs),
  );
  const lapMs = times.length > 0 ? times.reduce((sum, time) => sum + time, 0) / times.length : 0;
  return {
    perLap: perLap === undefined ? null : Math.round(perLap * 100) / 100,
    tank: usable(capacity) ? Math.round(capacity * 10) / 10 : null,
    lapMs: usable(lapMs) ? Math.round(lapMs) : null,
  };
}
