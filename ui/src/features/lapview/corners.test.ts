import { expect, test } from "vitest";
import { cornerMarks, cornerWindows } from "./corners";
import { prepareTrace } from "./trace";

test.each([
  // The first window ends 40 m before the next zone; the second runs 450 m past its braking.
  [
    [1000, 1100],
    5000,
    [
      [920, 1060],
      [1020, 1550],
    ],
  ],
  // Close to the line the window starts at it; a crowded window is widened to 120 m.
  [[30], 5000, [[0, 480]]],
  [
    [1000, 1020],
    5000,
    [
      [920, 1040],
      [940, 1470],
    ],
  ],
  // Zones outside the lap are left out, and the lap's end cuts the last window.
  [[-5, 4900, 5000], 5000, [[4820, 5000]]],
])("zones at %j of a %d m lap give windows %j", (starts, lengthM, expected) => {
  const zones = starts.map((startM, index) => ({ zone: index + 1, startM }));
  const windows = cornerWindows(zones, lengthM).map(({ from, to }) => [
    Math.round(from * lengthM),
    Math.round(to * lengthM),
  ]);
  expect(windows).toEqual(expected);
});

test("a corner's brake point, apex and throttle point", () => {
  const d = [0, 10, 20, 30, 40, 50, 60];
  const trace = prepareTrace(
    {
      t: d,
      channels: {
        "lap.distance": d,
        "inputs.brake": [0, 0, 50, 20, 2, 0, 0],
        "inputs.throttle": [100, 100, 0, 0, 10, 60, 100],
        "vehicle.speed": [50, 40, 30, 20, 21, 25, 30],
      },
    },
    60,
  )!;
  const marks = cornerMarks(trace, { zone: 1, startM: 20, from: 5 / 60, to: 1 });
  expect(marks).toEqual({ brake: 20 / 60, apex: 30 / 60, throttle: 40 / 60, minSpeed: 20 });
  const none = cornerMarks(trace, { zone: 1, startM: 0, from: 0.9, to: 0.95 });
  expect(none).toEqual({ brake: null, apex: null, throttle: null, minSpeed: null });
});
