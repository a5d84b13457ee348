import { expect, test } from "vitest";
import { draggedRect, type DragMode } from "./overlayDrag";

const canvas = { width: 1920, height: 1080 };
const start = { x: 100, y: 100, width: 200, height: 100 };

test.each<[DragMode, number, number, object]>([
  ["move", 10.4, -20.6, { x: 110, y: 79, width: 200, height: 100 }],
  ["move", -500, 2000, { x: 0, y: 980, width: 200, height: 100 }],
  ["move", 5000, -5000, { x: 1720, y: 0, width: 200, height: 100 }],
  ["size", 10.6, 5, { x: 100, y: 100, width: 211, height: 105 }],
  ["size", -1000, -1000, { x: 100, y: 100, width: 24, height: 24 }],
  ["size", 5000, 5000, { x: 100, y: 100, width: 1820, height: 980 }],
])("%s by (%d, %d) gives %j", (mode, dx, dy, rect) => {
  expect(draggedRect(mode, start, dx, dy, canvas)).toEqual(rect);
});
