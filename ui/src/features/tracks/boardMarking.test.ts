import { describe, expect, it } from "vitest";
import type { Point, TrackBoard, TrackGeometry } from "@/trackmap/geometry";
import { followCar, markBoard, offsetFromEstimate, PARKED, readinessOf } from "./boardMarking";

describe("following the car", () => {
  it("takes the heading from the last move longer than 1.5 m", () => {
    const readings: [number, number, number][] = [
      [0, 0, 20],
      [1, 0, 20],
      [3, 0, 20],
      [3, 1, 0.5],
      [3, 4, 0.6],
    ];
    const seen = readings.reduce<ReturnType<typeof followCar>[]>(
      (cars, [x, z, speed]) => [...cars, followCar(cars.at(-1) ?? PARKED, x, z, speed)],
      [],
    );
    expect(seen.map((car) => [car.heading, car.stopped])).toEqual([
      [[0, 0], false],
      [[0, 0], false],
      [[1, 0], false],
      [[1, 0], true],
      [[0, 1], false],
    ]);
  });

  it("loses the position, not the heading, when the game sends none", () => {
    const moving = followCar(followCar(PARKED, 0, 0, 5), 0, 5, 5);
    expect(followCar(moving, NaN, NaN, 0)).toMatchObject({ position: null, heading: [0, 1] });
  });
});

/** A straight road along x, 10 m wide, with the map's boards of one corner whose entry is at 500 m. */
function road(): TrackGeometry {
  const edge = (z: number): Point[] => Array.from({ length: 101 }, (_, i) => [i * 10, z]);
  const board = (n: number, feet: boolean, x: number): TrackBoard => ({
    n,
    feet,
    x,
    z: -7,
    left: true,
    corner: 3,
    entryM: 500,
    source: "estimated",
  });
  return {
    id: "spa",
    key: "gt7:spa",
    name: "Spa",
    layout: "",
    quality: "surveyed",
    closed: false,
    left: edge(-5),
    right: edge(5),
    walls: [],
    runoff: [],
    labels: [],
    boards: [board(100, false, 400), board(300, true, 408.6)],
    marks: [],
    markSize: 1.5,
    surfaceLaps: 0,
  };
}

describe("what the card says before a mark", () => {
  const stopped = followCar(PARKED, 400, -7, 0);
  const moving = followCar(PARKED, 400, -7, 20);
  const unnamed = { ...road(), id: null, key: null, name: "Unknown Track" };
  const onRoad = { hasPosition: true, hasData: true, geometry: road(), trackKey: "gt7:spa" };
  it.each([
    ["a game without positions", { ...onRoad, hasPosition: false, car: stopped }, "noPosition"],
    ["no data", { ...onRoad, hasData: false, car: stopped }, "noCar"],
    ["no position yet", { ...onRoad, car: PARKED }, "noCar"],
    ["no map", { ...onRoad, geometry: null, trackKey: null, car: stopped }, "noTrack"],
    [
      "a map that names no track",
      { ...onRoad, geometry: unnamed, trackKey: null, car: stopped },
      "unnamed",
    ],
    ["a moving car", { ...onRoad, car: moving }, "stop"],
    ["a stopped car", { ...onRoad, car: stopped }, "ready"],
  ] as const)("with %s: %s", (_, state, expected) => {
    expect(readinessOf(state)).toBe(expected);
  });
});

describe("marking a board", () => {
  const east: Point = [1, 0];
  it.each([
    [
      "level with the estimate",
      [399.2, -7],
      { n: 100, feet: false },
      400,
      { metres: 0, after: true },
    ],
    ["20 m short of it", [379.2, -7], { n: 100, feet: false }, 400, { metres: 20, after: false }],
    [
      "in feet, against metres",
      [409.2, -7],
      { n: 300, feet: true },
      408.6,
      { metres: 1, after: true },
    ],
  ] as const)("%s", (_, position, board, estimatedM, offset) => {
    const mark = markBoard(road(), { position, heading: east }, { ...board, left: true });
    expect(mark).toMatchObject({ entryM: 500, corner: 3, estimatedM });
    expect(mark.x).toBe(Math.round((position[0] + 0.8) * 10) / 10);
    expect(offsetFromEstimate(mark)).toEqual(offset);
  });

  it("has no estimate far from the map's boards, nor an offset far from the road", () => {
    const lonely = markBoard(
      road(),
      { position: [900, 0], heading: east },
      {
        n: 100,
        feet: false,
        left: false,
      },
    );
    expect([lonely.entryM, lonely.estimatedM, lonely.corner, lonely.alongM]).toEqual([
      null,
      null,
      null,
      900,
    ]);
    const offRoad = markBoard(
      road(),
      { position: [400, 90], heading: east },
      {
        n: 100,
        feet: false,
        left: true,
      },
    );
    expect([offRoad.entryM, offRoad.alongM, offsetFromEstimate(offRoad)]).toEqual([
      500,
      null,
      null,
    ]);
  });
});
