import { expect, it } from "vitest";
import { t } from "@/i18n";
import type { LapSummary } from "@/telemetry/records";
import { pickStudyLaps, studyLine } from "./deskAnalysis";

const lap = (number: number, timeMs: number, valid = true, hasTrace = true) =>
  ({ lapId: `l${number}`, number, timeMs, valid, hasTrace }) as LapSummary;

it.each([
  { laps: [lap(1, 92_000), lap(2, 91_000)], line: "1:31.000 · is the session's best lap" },
  // The usual partial first lap: no valid lap, so no best to speak of
  { laps: [lap(1, 40_000, false)], line: "0:40.000" },
  { laps: [lap(1, 92_000), lap(2, 90_000, false)], line: "1:30.000 · best lap 1:32.000" },
  {
    laps: [lap(1, 90_000, true, false), lap(2, 95_000)],
    line: "1:35.000 · is the session's best lap",
  },
])("claims the best lap only for a valid one ($line)", ({ laps, line }) => {
  const study = pickStudyLaps(laps);
  expect(study && studyLine(study, t)).toBe(line);
});

it("studies nothing while no lap has a trace", () => {
  expect(pickStudyLaps([lap(1, 92_000, true, false)])).toBeNull();
});
