import { expect, test } from "vitest";
import { placeCard } from "./tour";

test.each([
  [
    "below, kept inside the left edge",
    { left: 0, top: 10, width: 40, height: 30 },
    { left: 12, top: 52 },
  ],
  [
    "above, kept inside the right edge",
    { left: 960, top: 550, width: 40, height: 30 },
    { left: 648, top: 358 },
  ],
  [
    "at the bottom of a target too tall for either",
    { left: 300, top: 0, width: 400, height: 900 },
    { left: 330, top: 408 },
  ],
  ["in the middle without a target", null, { left: 330, top: 210 }],
])("the card goes %s", (_, ring, at) => {
  expect(placeCard(ring, { width: 340, height: 180 }, { width: 1000, height: 600 })).toEqual(at);
});
