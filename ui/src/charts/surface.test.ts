import { expect, test } from "vitest";
import { backingRatio, MAX_BACKING_PIXELS } from "./surface";

test.each([
  // A widget of normal size is drawn at the display's own resolution, up to twice.
  [{ width: 400, height: 300 }, 1.5, 1.5],
  [{ width: 400, height: 300 }, 3, 2],
  // A canvas-sized widget on the largest canvas keeps within the limit, even on a sharp display.
  [{ width: 7680, height: 4320 }, 2, Math.sqrt(MAX_BACKING_PIXELS / (7680 * 4320))],
  [{ width: 3840, height: 2160 }, 1, 1],
])("a %o canvas at pixel ratio %d is backed at %d", (size, pixelRatio, expected) => {
  const ratio = backingRatio(size, pixelRatio);
  expect(ratio).toBeCloseTo(expected, 6);
  expect(Math.ceil(size.width * ratio) * Math.ceil(size.height * ratio)).toBeLessThanOrEqual(
    MAX_BACKING_PIXELS + size.width + size.height,
  );
});
