import { describe, expect, it } from "vitest";
import { compatiblePartners, lapChart, parameterDeltaText, signedSeconds } from "./setupComparison";
import type { ComparisonCandidate } from "@/bridge/methods/setups";

const candidate = (sessionId: string, fields: Partial<ComparisonCandidate> = {}) =>
  ({
    sessionId,
    title: sessionId,
    setupName: "Dry",
    carName: "GR86",
    trackName: "Spa",
    startedMs: 0,
    gameId: "gt7",
    carKey: "car",
    trackKey: "spa",
    sessionType: "practice",
    ...fields,
  }) as ComparisonCandidate;

describe("partners of session A", () => {
  const all = [
    candidate("a"),
    candidate("same"),
    candidate("otherCar", { carKey: "car2" }),
    candidate("otherTrack", { trackKey: "monza" }),
    candidate("race", { sessionType: "race" }),
    candidate("f1", { gameId: "f1" }),
    candidate("noTrack", { trackKey: null }),
  ];
  it.each([
    ["a", ["same"]],
    ["noTrack", []],
    ["missing", []],
  ])("A %s pairs with %j", (a, partners) => {
    const picked = all.find((entry) => entry.sessionId === a);
    expect(compatiblePartners(all, picked).map((entry) => entry.sessionId)).toEqual(partners);
  });
});

it.each([
  [250, "+0.250 s"],
  [-1000, "\u22121.000 s"],
  [0, "±0.000 s"],
  [-0.4, "±0.000 s"],
  [null, "—"],
])("writes a delta of %s ms as %s", (deltaMs, text) => {
  expect(signedSeconds(deltaMs)).toBe(text);
});

it("writes a delta with the decimal comma in Portuguese", () => {
  expect(signedSeconds(-1250, "pt-BR")).toBe("\u22121,250 s");
});

it.each([
  [0.5, "psi", "+0.5 psi"],
  [-2, "", "-2"],
  [null, "psi", "—"],
])("writes a parameter delta of %s %s as %s", (delta, unit, text) => {
  expect(parameterDeltaText(delta, unit, "en-US")).toBe(text);
});

describe("lap-time chart", () => {
  const lap = (number: number, timeMs: number) => ({ lapId: `l${number}`, number, timeMs });

  it("pads the axis and spreads the longer side across the width", () => {
    const chart = lapChart([lap(1, 90_000), lap(2, 92_000), lap(3, 91_000)], [lap(1, 91_000)]);
    expect([chart?.bottomMs, chart?.topMs]).toEqual([89_800, 92_200]);
    expect(chart?.a.map(({ x, y }) => [x, y])).toEqual([
      [35, 162.5],
      [300, 37.5],
      [565, 100],
    ]);
    expect(chart?.b.map(({ x }) => x)).toEqual([35]);
  });

  it("gives equal laps the least pad, and draws nothing without a lap", () => {
    const chart = lapChart([lap(1, 50)], [lap(4, 50)]);
    expect([chart?.bottomMs, chart?.topMs, chart?.a[0]?.y]).toEqual([0, 150, 125]);
    expect(lapChart([], [])).toBeNull();
  });
});
