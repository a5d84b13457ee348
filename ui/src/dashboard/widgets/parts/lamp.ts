import { memoized } from "@/base/memo";
import type { LiveElement } from "../../runtime/liveElement";
import { backgroundMix } from "../../theme/color";
import * as option from "../options";
import "./lamp.css";

export const OFF_COLOR_OPTION = option.color({ en: "Off color", pt: "Cor apagado" }, "$off");

export function shapeOption(fallback: "circle" | "square" | "pill") {
  return option.select({ en: "Shape", pt: "Formato" }, fallback, [
    ["circle", { en: "Circle", pt: "Círculo" }],
    ["square", { en: "Square", pt: "Quadrado" }],
    ["pill", { en: "Pill", pt: "Pílula" }],
  ]);
}

/** A few glows of a few colours light every lamp of a screen. */
const glowsOf = memoized(16, (px: number) =>
  memoized(256, (color: string) => `0 0 ${px}px ${color}`),
);

/** Lights a `w-lamp` element in `color`, or puts it out without one. */
export function light(
  lamp: LiveElement,
  color: string | false | undefined,
  offColor: string,
  glowPx: number,
): void {
  lamp.style("background-color", color || backgroundMix(offColor));
  lamp.style("box-shadow", color && glowPx > 0 ? glowsOf(glowPx)(color) : "");
}
