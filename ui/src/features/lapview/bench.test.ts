import { expect, test } from "vitest";
import {
  benchOfSettings,
  clampPanel,
  DEFAULT_BENCH,
  MIN_SIZE,
  newPanel,
  readBench,
  resizePanel,
} from "./bench";

test("the older default grid becomes the default bench", () => {
  expect(DEFAULT_BENCH.map(({ id, x, y, w, h }) => [id, x, y, w, h])).toEqual([
    ["laps", 0, 0, 293, 290],
    ["chart", 303, 0, 897, 290],
    ["mini", 0, 300, 293, 230],
    ["map", 303, 300, 897, 530],
    ["gg", 0, 540, 293, 290],
  ]);
  expect(benchOfSettings([], undefined)).toEqual(DEFAULT_BENCH);
  expect(MIN_SIZE).toEqual({
    laps: { w: 293, h: 170 },
    map: { w: 293, h: 230 },
    chart: { w: 393, h: 170 },
    minimap: { w: 192, h: 110 },
    gg: { w: 192, h: 170 },
  });
});

test("a stored bench keeps 40 panels, with unique ids, known types and sizes within the canvas", () => {
  const stored = [
    { id: "map", type: "map", x: 1150, y: "top", w: 300, h: 10 },
    { id: "map", type: "map", lines: "neon" },
    { type: "radar" },
    "laps",
    ...Array.from({ length: 45 }, () => ({ type: "gg" })),
  ];
  const bench = readBench(stored)!;
  expect(bench).toHaveLength(38);
  expect(bench.slice(0, 3)).toEqual([
    { id: "map", type: "map", laps: "both", lines: "styles", x: 900, y: 0, w: 300, h: 230 },
    { id: "map+", type: "map", laps: "both", lines: "styles", x: 0, y: 0, w: 590, h: 470 },
    { id: "gg", type: "gg", x: 0, y: 0, w: 290, h: 290 },
  ]);
  expect(readBench([{ type: "radar" }])).toBeNull();
  expect(readBench({})).toBeNull();
});

test("a new panel takes the next free number and goes under the lowest", () => {
  const panel = newPanel(DEFAULT_BENCH, "map");
  expect(panel).toMatchObject({ id: "map2", x: 0, y: 840, w: 590, h: 470 });
  expect(newPanel([...DEFAULT_BENCH, panel], "map").id).toBe("map3");
  expect(newPanel([], "chart")).toMatchObject({ id: "chart2", y: 0, w: 1200 });
  // Its default size is below its smallest, so a new drivers' panel is as wide as that.
  expect(newPanel([], "laps")).toMatchObject({ w: 293, h: 290 });
});

test("a panel dragged past the right edge stops at it", () => {
  expect(clampPanel({ ...DEFAULT_BENCH[0]!, x: 1150, w: 300 }).x).toBe(900);
});

// A map whose right edge (410) is off a grid of 16 and whose bottom edge (400) is on it.
const map = { id: "map", type: "map", laps: "both", lines: "styles" } as const;
const placed = { x: 100, y: 100, w: 310, h: 300 };

test.each([
  ["e", { x: 37, y: 0 }, 0, { w: 347 }],
  ["s", { x: 0, y: 5 }, 0, { h: 305 }],
  ["e", { x: 37, y: 0 }, 16, { w: 348 }],
  ["w", { x: -7, y: 0 }, 16, { x: 96, w: 320 }],
  ["n", { x: 0, y: 6 }, 16, { y: 112, w: 316, h: 288 }],
  ["s", { x: 0, y: 5 }, 16, { w: 316 }],
] as const)("handle %s pulled by %j on a grid of %i", (handle, offset, grid, changed) => {
  expect(resizePanel({ ...map, ...placed }, handle, offset, { grid, keepAspect: false })).toEqual({
    ...map,
    ...placed,
    ...changed,
  });
});
