import { expect, it } from "vitest";
import { pinchScroll, pinchZoom } from "./touch";

it.each([
  [0.5, 100, 200, 1],
  [0.5, 100, 133, 0.67],
  [2, 100, 400, 3],
  [0.2, 100, 10, 0.1],
])("a pinch from zoom %d, fingers %d px apart, to %d px gives %d", (start, from, to, zoom) => {
  expect(pinchZoom(start, from, to)).toBe(zoom);
});

it("keeps the canvas point under the fingers where it was", () => {
  const anchor = { x: 500, y: 300 };
  const scroll = pinchScroll(anchor, 2, { x: 400, y: 250 }, { x: 100, y: 50 }, { x: 24, y: 24 });
  // The point lies at stage offset + anchor × zoom in the scrolled content.
  expect({ x: 24 + 1000 - scroll.x + 100, y: 24 + 600 - scroll.y + 50 }).toEqual({
    x: 400,
    y: 250,
  });
});
