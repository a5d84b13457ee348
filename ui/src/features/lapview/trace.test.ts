import { expect, test } from "vitest";
import {
  headAt,
  locate,
  prepareTrace,
  replayEndMs,
  PHASE_BRAKE,
  PHASE_COAST,
  PHASE_THROTTLE,
  PHASE_UNKNOWN,
} from "./trace";

function lap(timeMs: number, points: number, lengthM = 1000) {
  const t = Array.from({ length: points }, (_, index) => (index / (points - 1)) * timeMs);
  const distance = t.map((time) => (time / timeMs) * lengthM);
  return { t, channels: { "lap.distance": distance } };
}

test("the last point is stretched onto the official time, and distance never goes back", () => {
  const trace = prepareTrace(
    { t: [0, 500, null, 89_500], channels: { "lap.distance": [0, 10, 20, 9.5] } },
    90_000,
  )!;
  expect([...trace.t]).toEqual([0, expect.closeTo(502.79), 90_000]);
  expect([...trace.d]).toEqual([0, 10, 10]);
  expect([trace.len, trace.timeMs, trace.x]).toEqual([10, 90_000, null]);
});

test("without distance or with one usable point there is no trace", () => {
  expect(prepareTrace({ t: [0, 1], channels: {} }, 1)).toBeNull();
  expect(prepareTrace({ t: [0, null], channels: { "lap.distance": [0, 1] } }, 1)).toBeNull();
});

test("pedals decide each point's phase", () => {
  const trace = prepareTrace(
    {
      t: [0, 1, 2, 3],
      channels: {
        "lap.distance": [0, 1, 2, 3],
        "inputs.brake": [3, 2.9, null, null],
        "inputs.throttle": [80, 5, 4.9, null],
      },
    },
    0,
  )!;
  expect([...trace.phase]).toEqual([PHASE_BRAKE, PHASE_THROTTLE, PHASE_COAST, PHASE_UNKNOWN]);
});

test.each([
  [-1, 0, 0],
  [NaN, 0, 0],
  [0, 0, 0],
  [15, 1, 0.5],
  [20, 2, 0],
  [40, 2, 1],
  [99, 2, 1],
])("%d lies in segment %d at %d", (value, index, factor) => {
  expect(locate([0, 10, 20, 40], value)).toEqual({ index, factor });
});

test("in real time the slower lap sets the end and A waits at its finish; side by side they share a place", () => {
  const a = prepareTrace(lap(90_000, 91), 90_000)!;
  const b = prepareTrace(lap(92_000, 93), 92_000)!;
  expect([
    replayEndMs(a, b, "time"),
    replayEndMs(a, b, "distance"),
    replayEndMs(a, null, "time"),
  ]).toEqual([92_000, 90_000, 90_000]);
  const late = headAt(a, b, "time", 91_000);
  expect([late.fa, late.tA, late.tB]).toEqual([1, 90_000, 91_000]);
  expect(late.fb).toBeCloseTo(91 / 92);
  const together = headAt(a, b, "distance", 45_000);
  expect(together.fb).toBe(together.fa);
  expect(together.tB).toBeCloseTo(46_000);
  expect(together.gap).toBeCloseTo(-1_000);
});

test("a trace of 72,000 points is prepared and read like a short one", async () => {
  const { sampleChart, phaseShares } = await import("./chartSamples");
  const { cornerMarks, cornerWindows } = await import("./corners");
  const count = 72_000;
  const t = Array.from({ length: count }, (_, index) => index * 2.5);
  const distance = t.map((time) => time / 25);
  const speed = t.map((_, index) => 40 + 20 * Math.sin(index / 3000));
  const brake = t.map((_, index) => (index % 9000 < 600 ? 60 : 0));
  const throttle = brake.map((value) => (value > 0 ? 0 : 100));
  const trace = prepareTrace(
    {
      t,
      channels: {
        "lap.distance": distance,
        "vehicle.speed": speed,
        "inputs.brake": brake,
        "inputs.throttle": throttle,
        "motion.position.x": distance,
        "motion.position.z": speed,
      },
    },
    180_000,
  )!;
  expect([trace.t.length, trace.len]).toEqual([count, expect.closeTo(7200, 0)]);
  expect(headAt(trace, null, "time", 90_000).fa).toBeCloseTo(0.5, 3);
  const samples = sampleChart(trace, null, "speed", { from: 0, to: 1 });
  expect(samples.a?.every(Number.isFinite)).toBe(true);
  const [corner] = cornerWindows([{ zone: 1, startM: 900 }], trace.len);
  expect(cornerMarks(trace, corner!).brake).toBeCloseTo(900 / trace.len, 3);
  expect(phaseShares(trace)?.brake).toBeCloseTo(600 / 9000, 2);
});
