import { expect, test } from "vitest";
import { moveBox } from "./moving";
import { resizeBox } from "./resizing";

const box = { x: 100, y: 100, width: 200, height: 100 };

test("a moved box snaps to the grid, and then to the nearest line in reach", () => {
  const neighbours = [
    { x: 315, y: 500, width: 50, height: 50 },
    { x: 310, y: 700, width: 50, height: 50 },
  ];
  expect(moveBox(box, { x: 13, y: 5 }, { grid: 8, neighbours, reach: 6 })).toEqual({
    rect: { ...box, x: 110, y: 104 },
    guides: [{ axis: "x", pos: 310 }],
  });
});

test.each([
  ["e", [50, 9], {}, { width: 250 }],
  ["e", [100, 0], { keepAspect: true }, { width: 300, height: 150 }],
  ["n", [0, -50], { keepAspect: true }, { y: 50, width: 300, height: 150 }],
  ["nw", [500, 500], {}, { x: 270, y: 180, width: 30, height: 20 }],
  ["sw", [-7, 7], { grid: 16 }, { x: 96, width: 204, height: 108 }],
  ["w", [500, 0], { grid: 16 }, { x: 270, width: 30 }],
] as const)("handle %s pulled by %j with %j", (handle, [x, y], rules, changed) => {
  const min = { width: 30, height: 20 };
  expect(resizeBox(box, handle, { x, y }, { min, grid: 0, ...rules })).toEqual({
    ...box,
    ...changed,
  });
});
