import { expect, it } from "vitest";
import type { Point } from "@/trackmap/geometry";
import { receive } from "../../testing/telemetry";
import { resolveTheme } from "../../theme/palette";
import { readOptions } from "../options";
import { trailStrokes } from "./colouring";
import { LapLine } from "./lapLine";
import { MAP_OPTIONS } from "./options";
import { Trail } from "./trail";

it("finds places on the lap, the closing stretch included", () => {
  const square = new LapLine([
    [0, 0],
    [100, 0],
    [100, 100],
    [0, 100],
  ]);
  expect([0.125, 0.875, -0.125, 1.5].map((fraction) => square.pointAt(fraction))).toEqual([
    [50, 0],
    [0, 50],
    [0, 50],
    [100, 100],
  ]);
  expect(square.fractionNear([90, 95])).toBe(0.5);
});

it("colours the lap in runs of time lost and gained, a crumb every few metres", () => {
  const { palette } = resolveTheme();
  const trail = new Trail();
  for (const [x, deltaMs] of [
    [0, 1],
    [2, -1],
    [10, 1],
    [20, 1],
    [30, -1],
    [NaN, 1],
    [40, 1],
  ] as Point[]) {
    receive({ "delta.live": deltaMs });
    trail.follow([x, 0]);
  }
  const strokes = trailStrokes(
    trail.crumbs,
    readOptions(MAP_OPTIONS, { mode: "delta" }, {}, palette),
    palette,
  );
  expect(
    strokes.map(({ color, lines }) => [color, lines.map((line) => line.map(([x]) => x))]),
  ).toEqual([
    [
      palette.red,
      [
        [0, 10, 20],
        [30, 40],
      ],
    ],
    [palette.green, [[20, 30]]],
  ]);
});
