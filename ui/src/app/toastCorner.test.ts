import { expect, test } from "vitest";
import { clearCorner, dashboardPlace, type DashboardPlace, type Rect } from "./toastCorner";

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

// The built-in race screen at 1440 × 900: its lowest widgets end 33 px above the window's foot.
const raceFoot: Rect[] = [
  box(30, 500, 225, 367),
  box(270, 500, 150, 367),
  box(435, 500, 600, 175),
  box(435, 692, 600, 175),
  box(1050, 500, 360, 367),
];
const rowOf = (...lines: number[][]) =>
  lines.flatMap((widths, line) => {
    let right = 1432;
    return widths.map((width) => {
      right -= width + 8;
      return box(right + 8, 876 - line * 24, width, 20);
    });
  });

const raceTop = box(30, 20, 1380, 455);

test.each<[string, DashboardPlace, Rect[], Rect[], Rect]>([
  [
    "three toasts in the band at the foot",
    { form: "row" },
    [raceTop, ...raceFoot],
    rowOf([450, 220, 110]),
    stack,
  ],
  [
    "five that need two lines, where a stack would hide more",
    { form: "row" },
    [raceTop, ...raceFoot],
    rowOf([450, 300, 220], [300, 110]),
    box(0, 0, 380, 300),
  ],
  [
    "two lines, and a corner that the screen leaves free",
    { form: "stack", corner: "top-right" },
    raceFoot,
    rowOf([450, 300, 220], [300, 110]),
    box(0, 0, 380, 300),
  ],
  [
    "widgets down to the foot, beside a letterbox at the right",
    { form: "stack", corner: "bottom-right" },
    [box(0, 0, 1100, 900)],
    rowOf([450, 220, 110]),
    box(0, 0, 300, 200),
  ],
])("on the dashboard with %s the toasts lie %j", (_, place, widgets, row, stackBox) => {
  expect(dashboardPlace(widgets, row, stackBox, window)).toEqual(place);
});
