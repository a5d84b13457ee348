import { expect, test } from "vitest";
import { bandScale, seriesPath } from "./series";

test("a line breaks at missing values, steps when asked, and stays in its band", () => {
  const shape = { x: (index: number) => index, y: bandScale({ min: 0, max: 10 }, 0, 100) };
  expect(seriesPath([0, 5, null, NaN, 20, 1], shape)).toBe("M0.0 100.0L1.0 50.0M4.0 0.0L5.0 90.0");
  expect(seriesPath([0, 5], { ...shape, steps: true })).toBe("M0.0 100.0L1.0 100.0L1.0 50.0");
});
