import { expect, it } from "vitest";
import type { CoachingReport, LapLoss } from "@/bridge/methods/report";
import { defaultStudyLaps } from "./studyLaps";

const lap = (number: number, timeMs: number, valid = true): LapLoss => ({
  lapId: `l${number}`,
  lap: number,
  timeMs,
  valid,
  lossMs: null,
});

const report = (laps: LapLoss[], averageMs: number | null) =>
  ({ laps, averageMs, bestLap: { lapId: "l2", lap: 2, timeMs: 90_000 } }) as CoachingReport;

it.each([
  [
    "the valid lap nearest the average",
    [lap(1, 95_000), lap(2, 90_000), lap(3, 92_100), lap(4, 91_000, false)],
    92_000,
    3,
  ],
  ["the only other valid lap, whatever its time", [lap(1, 120_000), lap(2, 90_000)], 91_000, 1],
  ["the best lap when no other is valid", [lap(1, 95_000, false), lap(2, 90_000)], 92_000, 2],
])("studies %s against the best", (_name, laps, averageMs, a) => {
  const picked = defaultStudyLaps(report(laps, averageMs));
  expect(picked.a?.lap).toBe(a);
  expect(picked.b?.lap).toBe(2);
});
