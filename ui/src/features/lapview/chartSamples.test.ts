import { expect, test } from "vitest";
import { phaseShares, sampleChart, shownChannel } from "./chartSamples";
import { prepareTrace } from "./trace";

const d = [0, 100, 200, 300, 400];
const lapA = prepareTrace(
  {
    t: [0, 10_000, 20_000, 30_000, 40_000],
    channels: {
      "lap.distance": d,
      "vehicle.speed": [10, 10, 20, 20, 10],
      "inputs.brake": [0, 50, 0, 0, null],
      "inputs.throttle": [100, 0, 0, 100, null],
    },
  },
  40_000,
)!;
const lapB = prepareTrace(
  {
    t: [0, 9_000, 18_000, 27_000, 36_000],
    channels: { "lap.distance": d, "vehicle.speed": [null, null, null, null, null] },
  },
  36_000,
)!;

test("samples are distance-aligned, with the gap of A behind B", () => {
  const samples = sampleChart(lapA, lapB, "speedGap", { from: 0, to: 1 });
  expect(samples.fractions).toHaveLength(601);
  expect(samples.a![300]).toBe(20);
  expect(samples.gap![600]).toBeCloseTo(4_000);
  expect(samples.extent).toEqual({ min: 10, max: 20 });
  expect(samples.empty).toBe(false);
});

test("a channel that neither lap has leaves the chart empty; single mode shows speed for the gap", () => {
  expect(sampleChart(lapB, null, "speed", { from: 0, to: 1 }).empty).toBe(true);
  expect(sampleChart(lapA, lapB, "rpm", { from: 0, to: 1 }).empty).toBe(true);
  expect([
    shownChannel("speedGap", true),
    shownChannel("gap", true),
    shownChannel("gap", false),
  ]).toEqual(["speed", "speed", "gap"]);
});

test("shares count each step's distance under the phase it started in, unknown left out", () => {
  expect(phaseShares(lapA)).toEqual({ throttle: 0.5, brake: 0.25, coast: 0.25 });
  expect(phaseShares(lapB)).toBeNull();
});
