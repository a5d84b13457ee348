import { expect, it } from "vitest";
import { placeMenu } from "./menuPlace";

const window = { width: 1000, height: 600 };

it.each([
  [
    { x: 100, y: 100 },
    { width: 200, height: 300 },
    { x: 100, y: 100 },
  ],
  [
    { x: 950, y: 500 },
    { width: 200, height: 300 },
    { x: 792, y: 292 },
  ],
  [
    { x: 2, y: 2 },
    { width: 200, height: 300 },
    { x: 8, y: 8 },
  ],
  [
    { x: 100, y: 300 },
    { width: 200, height: 900 },
    { x: 100, y: 8 },
  ],
])("a menu opened at %j with the size %j goes to %j", (at, size, place) => {
  expect(placeMenu(at, size, window)).toEqual(place);
});
