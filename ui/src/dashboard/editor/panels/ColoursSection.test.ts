import { expect, it } from "vitest";
import { node } from "../../testing/documents";
import { resolveTheme } from "../../theme/palette";
import { widgetType } from "../../widgets/registry";
import { framePatch, hasColouredFrame } from "./ColoursSection";

const speed = widgetType("speed.number")!;
const framed = resolveTheme({ preset: "carbon", border: "accent", borderColor: "#00ff00" });
const plain = resolveTheme({ preset: "carbon", border: "off" });

it("sees no frame on a widget that turned the theme's off, and turns it on in the theme's colour", () => {
  const withoutFrame = node("a", { style: { borderWidth: 0 } });
  expect(hasColouredFrame(withoutFrame, speed, framed)).toBe(false);
  expect(framePatch(true, withoutFrame, speed, framed)).toEqual({
    borderWidth: 2,
    borderColor: "#00ff00",
  });
  expect(hasColouredFrame(node("b"), speed, framed)).toBe(true);
});

it("turns a frame off with width 0 only where the theme would draw one", () => {
  const own = node("a", { style: { borderWidth: 3, borderColor: "#123456" } });
  expect(hasColouredFrame(own, speed, plain)).toBe(true);
  expect(framePatch(false, own, speed, plain)).toEqual({
    borderWidth: undefined,
    borderColor: undefined,
  });
  expect(framePatch(false, own, speed, framed)).toEqual({ borderWidth: 0, borderColor: undefined });
});
