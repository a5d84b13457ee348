import { expect, it } from "vitest";
import { receive } from "../../testing/telemetry";
import { treadBands, type ColorScale } from "./corner";

const BLUE_TO_RED: ColorScale = { low: 60, high: 100, stops: ["#0000ff", "#ff0000"] };
const GREY: ColorScale = { low: 60, high: 100, stops: ["#000000", "#ffffff"] };

const bands = (outer?: number, middle?: number, inner?: number) => ({
  "tyres.fl.tempOuter": outer,
  "tyres.fl.tempMiddle": middle,
  "tyres.fl.tempInner": inner,
  "tyres.fr.tempOuter": 100,
  "tyres.fr.tempMiddle": 100,
  "tyres.fr.tempInner": 100,
});

// One gradient is kept for each wheel from frame to frame; what it shows must follow every change.
it.each<[string, ReturnType<typeof bands>, ColorScale, string]>([
  ["a first frame", bands(60, 80, 100), BLUE_TO_RED, "#1a00e6, #800080, #e6001a"],
  ["a band that is missing", bands(100, 80, undefined), BLUE_TO_RED, ""],
  ["the band back, changed", bands(100, 80, 100), BLUE_TO_RED, "#e6001a, #800080, #e6001a"],
  ["another widget's scale", bands(100, 80, 100), GREY, "#e6e6e6, #808080, #e6e6e6"],
  ["the first scale again", bands(100, 80, 100), BLUE_TO_RED, "#e6001a, #800080, #e6001a"],
])("shades the front left tread after %s", (_, frame, scale, colors) => {
  receive(frame as Record<string, number>);
  expect(treadBands("fl", scale)).toBe(colors && `linear-gradient(to right, ${colors})`);
  expect(treadBands("fr", scale)).toMatch(/^linear-gradient\(to left, (#\w+(, )?){3}\)$/);
});
