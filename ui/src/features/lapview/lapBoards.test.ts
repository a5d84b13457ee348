import { expect, test } from "vitest";
import type { BrakingBoard } from "@/trackmap/geometry";
import { boardsAlongLap, compareWithBoards } from "./lapBoards";
import { prepareTrace } from "./trace";

const along = Array.from({ length: 101 }, (_, index) => index * 10);
const straight = prepareTrace(
  {
    t: along,
    channels: {
      "lap.distance": along,
      "motion.position.x": along,
      "motion.position.z": along.map(() => 0),
    },
  },
  1000,
)!;
const board = (n: number, x: number, z = 12): BrakingBoard => ({
  n,
  x,
  z,
  feet: false,
  source: "estimated",
});

test("boards beside the line are placed along it in order; one far from it is left out", () => {
  const passed = boardsAlongLap(straight, [board(50, 700), board(100, 650), board(150, 600, 45)]);
  expect(passed.map(({ board, atM }) => [board.n, atM])).toEqual([
    [100, 650],
    [50, 700],
  ]);
});

test.each([
  // Three metres past the 100 board is at it; twelve before it is before it.
  [653, "at", "100", -3],
  [638, "before", "100", 12],
  [720, "after", "50", -20],
  // Beyond 200 m of any board there is nothing to compare with.
  [null, null, null, null],
])("a brake point at %s m is %s the %s board", (brakeM, where, label, beforeM) => {
  const passed = boardsAlongLap(straight, [board(100, 650), board(50, 700)]);
  const comparison = compareWithBoards(passed, brakeM, { fromM: 570, toM: 1000 });
  expect(comparison && [comparison.where, comparison.label, comparison.beforeM]).toEqual(
    where === null ? null : [where, label, beforeM],
  );
});

test("a board far from the brake point gives no comparison", () => {
  const passed = boardsAlongLap(straight, [board(100, 100)]);
  expect(compareWithBoards(passed, 320, { fromM: 300, toM: 800 })).toBeNull();
});
