import { expect, test } from "vitest";
import {
  clampWindow,
  gapScale,
  isZoomed,
  keepVisible,
  minimumWidth,
  niceStep,
  valueScale,
  zoomWindow,
  WHOLE_LAP,
} from "./chartWindow";

test.each([
  [5000, 0.008],
  [50, 0.5],
  [100_000, 0.002],
])("a %d m lap zooms no closer than %d of it", (lengthM, expected) => {
  const minimum = minimumWidth(lengthM);
  expect(minimum).toBeCloseTo(expected);
  let window = WHOLE_LAP;
  for (let step = 0; step < 30; step++) {
    window = zoomWindow(window, 2, 0.5, minimum);
  }
  expect(window.to - window.from).toBeCloseTo(expected);
});

test("zooming keeps the point under the anchor, and the window stays inside the lap", () => {
  const zoomed = zoomWindow(WHOLE_LAP, 4, 0.2, 0.01);
  expect(zoomed.from).toBeCloseTo(0.15);
  expect(zoomed.to).toBeCloseTo(0.4);
  const ends = ({ from, to }: { from: number; to: number }) =>
    [from, to].map((end) => end.toFixed(6));
  expect(ends(clampWindow({ from: 0.9, to: 1.3 }, 0.01))).toEqual(["0.600000", "1.000000"]);
  expect(ends(keepVisible({ from: 0.1, to: 0.2 }, 0.97, 0.01))).toEqual(["0.900000", "1.000000"]);
  expect([isZoomed(WHOLE_LAP), isZoomed({ from: 0, to: 0.99 })]).toEqual([false, true]);
});

test.each([
  // The whole-lap speed chart starts at 0; zoomed, 5 % of the span below the lowest.
  ["speed", false, { bottom: 0, top: 84 }],
  ["speed", true, { bottom: 59, top: 81 }],
  ["throttle", true, { bottom: 0, top: 105 }],
  ["gear", false, { bottom: 59, top: 81 }],
])("%s (zoomed: %s) is scaled %o", (channel, zoomed, expected) => {
  const scale = valueScale(channel as "speed", { min: 60, max: 80 }, zoomed);
  expect(scale.bottom).toBeCloseTo(expected.bottom);
  expect(scale.top).toBeCloseTo(expected.top);
});

test("a small gap is drawn on a ±100 ms scale, and ticks fall on tidy steps", () => {
  expect([gapScale([12, -40]), gapScale([-250, 3])]).toEqual([100, 250]);
  expect([niceStep(5000, 8), niceStep(140, 3), niceStep(2, 5)]).toEqual([1000, 50, 1]);
});
