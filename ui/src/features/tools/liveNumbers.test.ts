import { expect, it } from "vitest";
import type { LapSummary } from "@/telemetry/records";
import { liveFuelNumbers } from "./liveNumbers";

const lap = (timeMs: number, valid = true) => ({ timeMs, valid }) as LapSummary;
const channels =
  (values: Record<string, number>) =>
  (id: string): number =>
    values[id] ?? NaN;

it.each([
  [
    "the rolling average first, and clean laps only",
    channels({ "fuel.avgRolling": 2.456, "fuel.avgAll": 3, "fuel.capacity": 65.04 }),
    [lap(90000), lap(91000), lap(92000), lap(150000), lap(60000, false)],
    "L",
    { perLap: 2.46, tank: 65, lapMs: 91000 },
  ],
  [
    "the game's own figure when nothing else is there",
    channels({ "fuel.avgRolling": 0, "fuel.perLapGame": 4.2 }),
    [],
    "%",
    { perLap: 4.2, tank: 100, lapMs: null },
  ],
  [
    "nothing usable",
    channels({ "fuel.capacity": -1 }),
    [lap(0)],
    "kg",
    {
      perLap: null,
      tank: null,
      lapMs: null,
    },
  ],
])("takes %s", (_, read, laps, unit, expected) => {
  expect(liveFuelNumbers(read, laps, unit)).toEqual(expected);
});
