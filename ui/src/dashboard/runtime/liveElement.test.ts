// @vitest-environment jsdom
import { expect, it } from "vitest";
import { percent } from "./channels";
import { LiveElement } from "./liveElement";

it("writes a style made from a number whenever the number or the element changes", () => {
  const live = new LiveElement();
  const first = document.createElement("div");
  const second = document.createElement("div");
  live.ref(first);
  const widths = [0.25, 0.25, 0.5, 0, 0, 0.5].map((fraction) => {
    live.styleOf("width", fraction, percent);
    return first.style.width;
  });
  expect(widths).toEqual(["25%", "25%", "50%", "0%", "0%", "50%"]);

  live.ref(second);
  live.styleOf("width", 0.5, percent);
  expect(second.style.width).toBe("50%");
});
