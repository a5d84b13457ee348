import { describe, expect, it } from "vitest";
import { withMeasuredPitLoss, type MeasuredPitLoss } from "@/settings/pitLosses";
import { pitLaneKey, readBaseline, type PlannerLap, type PlannerStints } from "./stintBaseline";

const lap = (timeMs: number | null, changes: Partial<PlannerLap> = {}): PlannerLap => ({
  timeMs,
  excluded: null,
  inPit: false,
  fuelUsed: 2.5,
  ...changes,
});
const racing = (count: number, timeMs = 90000) => Array.from({ length: count }, () => lap(timeMs));
const inPit = (timeMs: number) => lap(timeMs, { inPit: true });

/** Three stints, the first two ending in the pit lane 32.4 s and 30.0 s slower than the median. */
const twoStops: PlannerStints = {
  fuelUnit: "kg",
  truncated: false,
  traceLimited: false,
  stints: [
    { boundary: "start", laps: [...racing(8), inPit(122400)] },
    { boundary: "pit", laps: [...racing(8), inPit(120000)] },
    { boundary: "pit", laps: racing(8) },
  ],
};

describe("session baseline", () => {
  it("measures the pit stops of an F1 session", () => {
    expect(readBaseline(twoStops).pitLoss).toEqual({ seconds: 31.2, stops: 2 });
  });

  it("counts a measured session once in the track's pit-stop time", () => {
    const lane = { key: pitLaneKey({ gameId: "f1", trackKey: "monza" }) ?? "", trackName: "Monza" };
    const measured = {
      sessionId: "s1",
      ...(readBaseline(twoStops).pitLoss ?? { seconds: 0, stops: 0 }),
    };
    const once: MeasuredPitLoss[] = withMeasuredPitLoss([], lane, measured);
    expect(once).toMatchObject([{ key: "f1:monza", seconds: 31.2, stops: 2, sessions: ["s1"] }]);
    expect(withMeasuredPitLoss(once, lane, measured)).toBe(once);
  });

  it("takes pace from clean laps and leaves outliers and excluded laps out", () => {
    const baseline = readBaseline({
      ...twoStops,
      stints: [
        {
          boundary: "start",
          laps: [
            lap(90000),
            lap(91000),
            lap(92000),
            lap(200000),
            lap(60000, { excluded: "invalid" }),
          ],
        },
      ],
    });
    expect(baseline).toMatchObject({ paceLaps: 3, lapMs: 91000, fuelSamples: 4, perLap: 2.5 });
    expect(baseline.pitLoss).toBeNull();
  });

  it.each([
    ["too few laps", [lap(90000), lap(91000)], { lapMs: null, perLap: null }],
    [
      "no fuel readings",
      racing(5).map((entry) => ({ ...entry, fuelUsed: null })),
      { lapMs: 90000, perLap: null, fuelSamples: 0 },
    ],
    [
      "laps whose pit coverage is unknown",
      racing(4).map((entry) => ({ ...entry, inPit: null })),
      { unknownPitLaps: 4 },
    ],
  ])("reports %s", (_, laps, expected) => {
    expect(readBaseline({ ...twoStops, stints: [{ boundary: "start", laps }] })).toMatchObject(
      expected,
    );
  });

  it.each([
    ["three pit-lane laps", [...racing(6), inPit(100000), inPit(100000), inPit(120000)]],
    ["a stop that costs too little", [...racing(6), inPit(91000)]],
    ["a pit-lane lap without a time", [...racing(6), lap(null, { inPit: true })]],
  ])("does not measure %s", (_, laps) => {
    const source: PlannerStints = {
      ...twoStops,
      stints: [
        { boundary: "start", laps },
        { boundary: "pit", laps: racing(6) },
      ],
    };
    expect(readBaseline(source).pitLoss).toBeNull();
  });

  it("measures nothing across a stint boundary that is not a stop", () => {
    const [first, second] = twoStops.stints;
    const source: PlannerStints = {
      ...twoStops,
      stints: [first!, { ...second!, boundary: "gap" }],
    };
    expect(readBaseline(source).pitLoss).toBeNull();
  });

  it.each([
    [{ gameId: "gt7", trackKey: " spa ", trackName: "Spa" }, "gt7:spa"],
    [{ gameId: "", trackKey: "", trackName: "Monza " }, "?:Monza"],
    [{ gameId: "f1", trackKey: "", trackName: " " }, null],
  ])("keeps the pit-stop time of %j under %j", (session, key) => {
    expect(pitLaneKey(session)).toBe(key);
  });
});
