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
    "at the bottom of a target too tall for either, beside it, narrowed to the room there",
    { left: 300, top: 0, width: 400, height: 900 },
    { left: 12, top: 408, width: 276 },
  ],
  [
    "at the bottom of a tall target, beside it on the side with more room",
    { left: 100, top: 60, width: 560, height: 500 },
    { left: 672, top: 408, width: 316 },
  ],
  [
    "at the bottom of a tall target, beside it at its own width where there is room",
    { left: 420, top: 60, width: 560, height: 500 },
    { left: 48, top: 408 },
  ],
  [
    "at the bottom, centred, when a side would hide as much of a full-width target",
    { left: 0, top: 60, width: 1000, height: 500 },
    { left: 330, top: 408 },
  ],
  ["in the middle without a target", null, { left: 330, top: 210 }],
])("the card goes %s", (_, ring, at) => {
  expect(placeCard(ring, { width: 340, height: 180 }, { width: 1000, height: 600 })).toEqual(at);
});

test("the card stands clear of the connection section of the settings at 1280 in technical mode", () => {
  const section = { left: 338, top: 152, width: 838, height: 608 };
  const card = { width: 360, height: 188 };
  expect(placeCard(section, card, { width: 1280, height: 800 })).toEqual({
    left: 12,
    top: 600,
    width: 314,
  });
});
