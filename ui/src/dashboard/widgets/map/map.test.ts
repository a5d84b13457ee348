import { expect, it, vi } from "vitest";
import { live } from "@/telemetry/live";
import type { Point } from "@/trackmap/geometry";
import { fitView, type Projection } from "@/trackmap/projection";
import { receive, standing } from "../../testing/telemetry";
import { resolveTheme } from "../../theme/palette";
import { readOptions } from "../options";
import { GrowingTrail, trailStrokes, type TrailStroke } from "./colouring";
import { drawCars } from "./drawing";
import { LapLine } from "./lapLine";
import { MAP_OPTIONS } from "./options";
import { MapScene, type Scenery } from "./scene";
import { Trail } from "./trail";

/** Stands in for a canvas path, which Node has not got. */
class RecordedPath {
  readonly steps: string[] = [];
  moveTo(x: number, z: number) {
    this.steps.push(`M${x},${z}`);
  }
  lineTo(x: number, z: number) {
    this.steps.push(`L${x},${z}`);
  }
}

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
  vi.stubGlobal("Path2D", RecordedPath);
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

it.each(["delta", "surface"])("grows the %s trail as if it were built whole each time", (mode) => {
  vi.stubGlobal("Path2D", RecordedPath);
  const { palette } = resolveTheme();
  const options = readOptions(MAP_OPTIONS, { mode }, {}, palette);
  const trail = new Trail();
  const growing = new GrowingTrail(options, palette);
  const drawn = (strokes: TrailStroke[]) =>
    strokes.map(({ color, lines, path }) => ({
      color,
      lines,
      steps: (path as unknown as RecordedPath).steps,
    }));
  const drive = (crumbs: [x: number, deltaMs: number, surface: number][]) => {
    for (const [x, deltaMs, surface] of crumbs) {
      receive({ "delta.live": deltaMs, "surface.fl": surface });
      trail.follow([x, 0]);
    }
    growing.follow(trail.crumbs);
    expect(drawn(growing.strokes)).toEqual(drawn(trailStrokes(trail.crumbs, options, palette)));
  };

  drive([
    [0, 1, 0],
    [10, 1, 2],
  ]);
  // The next colour begins where the last one stopped, across the calls.
  drive([
    [20, -1, 0],
    [30, -1, 3],
  ]);
  drive([[40, 1, 0]]);
  expect(growing.strokes.flatMap(({ lines }) => lines).length).toBeGreaterThan(1);
  // A new lap, a new trail.
  trail.clear();
  drive([
    [100, -1, 2],
    [110, -1, 0],
  ]);
});

it("places the other cars by their share of the lap, and keeps the driver's car in view", () => {
  const { palette } = resolveTheme();
  // A square lap of 400 m in 40 points, driven from (0, 0) along +x.
  const side = (from: Point, step: Point) =>
    Array.from({ length: 10 }, (_, i): Point => [from[0] + step[0] * i, from[1] + step[1] * i]);
  const track = new LapLine([
    ...side([0, 0], [10, 0]),
    ...side([100, 0], [0, 10]),
    ...side([100, 100], [-10, 0]),
    ...side([0, 100], [0, -10]),
  ]);
  const dots: { at: Point; fill: unknown }[] = [];
  const context = {
    beginPath() {},
    fill() {},
    stroke() {},
    fillText() {},
    arc(x: number, y: number) {
      dots.push({ at: [x, y], fill: undefined });
    },
    // The caption's colour comes after the dot's.
    set fillStyle(color: unknown) {
      dots.at(-1)!.fill ??= color;
    },
  } as unknown as CanvasRenderingContext2D;
  const projection = { toPanel: ([x, z]: Point): Point => [x + 20, z + 20] } as Projection;
  const panel = { width: 140, height: 140 };
  // The game counts this spot, our line's start, as a quarter of the way round.
  receive({ "timing.lapProgress": 0.25 });
  live.setStandings([
    standing(1, { lapFraction: 0.5 }),
    standing(2, { player: true, lapFraction: 0.25 }),
    standing(3, { lapFraction: 0.1 }),
    standing(4, { lapFraction: 0.6, inPit: true }),
    standing(5, { lapFraction: 0.6, out: true }),
    standing(6),
  ]);
  const look = { options: readOptions(MAP_OPTIONS, {}, {}, palette), palette, outline: null };
  drawCars(context, projection, { track } as Scenery, [0, 0], look, panel);
  expect(dots).toEqual([
    { at: [120, 20], fill: palette.amber },
    { at: [20, 80], fill: palette.blue },
    { at: [20, 20], fill: palette.red },
  ]);

  // Gone past the end of a line still being learned, by more than the map's margin.
  dots.length = 0;
  live.setStandings([]);
  drawCars(context, projection, { track: null } as Scenery, [-30, 50], look, panel);
  expect(dots).toEqual([{ at: [9, 70], fill: palette.red }]);
});

it("fits and draws a line being learned as it grows, as if it were built whole each time", () => {
  vi.stubGlobal("Path2D", RecordedPath);
  const { palette } = resolveTheme();
  const options = readOptions(MAP_OPTIONS, {}, {}, palette);
  const trails = { lap: new Trail(), learned: new Trail() };
  const scene = new MapScene(options, palette, trails);
  const panel = { width: 300, height: 200 };
  const drive = (points: Point[]) => {
    points.forEach((point) => trails.learned.follow(point));
    const scenery = scene.scenery(null, panel);
    return { scenery, steps: (scenery.line.path as unknown as RecordedPath).steps };
  };

  // Along x first, then a long way up z, which turns the best fit round.
  const first = drive([
    [0, 0],
    [100, 0],
    [200, 0],
  ]);
  expect(first.steps).toEqual(["M0,0", "L100,0", "L200,0"]);
  const driven: Point[] = [
    [0, 0],
    [100, 0],
    [200, 0],
    [200, 150],
    [200, 600],
  ];
  const grown = drive(driven.slice(3));
  expect(grown.steps).toEqual(["M0,0", "L100,0", "L200,0", "L200,150", "L200,600"]);
  const whole = fitView(driven, panel, { margin: options.padding, mirror: options.mirror });
  expect(grown.scenery.fitted).toEqual(whole);
  expect(grown.scenery.fitted?.rotation).not.toBe(first.scenery.fitted?.rotation);

  trails.learned.clear();
  expect(
    drive([
      [5, 5],
      [50, 5],
    ]).steps,
  ).toEqual(["M5,5", "L50,5"]);
});
