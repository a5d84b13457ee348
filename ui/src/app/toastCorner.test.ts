import { expect, test } from "vitest";
import { clearCorner, type Rect } from "./toastCorner";

const window: Rect = { left: 0, top: 0, width: 1440, height: 900 };
const stack: Rect = { left: 0, top: 0, width: 380, height: 120 };
const box = (left: number, top: number, width = 360, height = 355): Rect => ({
  left,
  top,
  width,
  height,
});

test.each<[string, Rect[], string]>([
  ["no map", [], "bottom-right"],
  ["the map of the default screen, bottom right", [box(1050, 484)], "bottom-left"],
  ["maps along the whole bottom", [box(0, 600, 1440, 300)], "top-right"],
  ["maps in three corners", [box(1050, 484), box(0, 484), box(1050, 0)], "top-left"],
  [
    "maps everywhere, the least hidden",
    [box(0, 0, 1440, 900), box(1100, 700, 340, 200), box(0, 700, 340, 200), box(0, 0, 340, 200)],
    "top-right",
  ],
])("with %s the toasts stack in the corner %s", (_, maps, corner) => {
  expect(clearCorner(maps, stack, window)).toBe(corner);
});
