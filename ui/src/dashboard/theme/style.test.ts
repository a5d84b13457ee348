import { expect, it } from "vitest";
import type { WidgetNode } from "../document/types";
import { node } from "../testing/documents";
import { widgetType } from "../widgets/registry";
import { colourRamp, withAlpha } from "./color";
import { resolveTheme } from "./palette";
import { resolveStyle } from "./style";

const theme = resolveTheme({ preset: "day", border: "category", borderWidth: 3 });
const { amber, red, green, border } = theme.palette;

it.each<[string, Partial<WidgetNode>, object]>([
  ["fuel.bar", {}, { borderColor: amber, borderWidth: 3 }],
  ["generic.number", { config: { channel: "engine.rpm" } }, { borderColor: red }],
  ["deco.rect", {}, { borderColor: border, borderWidth: 1 }],
  [
    "fuel.bar",
    { style: { borderWidth: 0, valueColor: "$green" } },
    { borderWidth: 0, valueColor: green },
  ],
  [
    "fuel.bar",
    { style: { glow: 1e9, textColor: "$constructor" } },
    { glow: 100, textColor: "$constructor" },
  ],
])("styles %s with %j", (type, fields, expected) => {
  expect(resolveStyle(widgetType(type)!, node("a", fields), theme)).toMatchObject(expected);
});

it("fades and blends colours", () => {
  expect(withAlpha("#abc", 0.5)).toBe("rgba(170, 187, 204, 0.5)");
  expect(withAlpha("#aabbcc80", 1)).toBe(`rgba(170, 187, 204, ${128 / 255})`);
  expect(withAlpha("teal", 0.55)).toBe("color-mix(in srgb, teal 55%, transparent)");
  const ramp = (fraction: number) => colourRamp(fraction, ["#000000", "#ffffff"], "none");
  expect([-1, 0.5, 1, NaN].map(ramp)).toEqual(["#000000", "#808080", "#ffffff", "none"]);
  // Mixes are kept by what they are made of, not by where they fall on a ramp.
  const warm = (fraction: number) => colourRamp(fraction, ["#f00", "#ffff0080"], "none");
  expect([ramp(0.5), warm(0.5), ramp(0.5), warm(1)]).toEqual([
    "#808080",
    "#ff8000",
    "#808080",
    "#ffff00",
  ]);
});
