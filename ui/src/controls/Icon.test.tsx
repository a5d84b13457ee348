// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { Icon } from "./Icon";
import { iconOutline } from "./iconOutline";
import * as icons from "./icons";

afterEach(cleanup);

/** The drawing that the rules give a masked icon's class, and whether it is under `.no-aa`. */
function drawingsOf(mask: string) {
  const rules = Array.from(document.styleSheets).flatMap((sheet) => Array.from(sheet.cssRules));
  return rules
    .filter((rule) => rule.cssText.split("{")[0]?.trim().split(" ").at(-1) === `.${mask}`)
    .map((rule) => {
      const url = /url\("data:image\/svg\+xml,([^"]*)"\)/.exec(rule.cssText)?.[1] ?? "";
      const drawing = new DOMParser().parseFromString(decodeURIComponent(url), "image/svg+xml");
      return { crisp: rule.cssText.startsWith(".no-aa"), drawing };
    });
}

it.each([
  { name: "Star" as const, strokeWidth: 1.75 },
  // Drawn with a filled dot apart from its outline.
  { name: "Palette" as const, strokeWidth: 2 },
])("masks the $name icon with its whole drawing, crisp where anti-aliasing is off", (icon) => {
  const { container } = render(
    <>
      <Icon name={icon.name} strokeWidth={icon.strokeWidth} masked />
      <Icon name={icon.name} strokeWidth={icon.strokeWidth} masked />
    </>,
  );
  const [first, second] = Array.from(container.querySelectorAll<HTMLElement>(".icon-masked"));
  const mask = Array.from(first?.classList ?? []).find((name) => name.startsWith("icon-mask-"));
  expect(mask).toBeDefined();
  expect(second?.className).toBe(first?.className);

  const drawings = drawingsOf(mask ?? "");
  expect(drawings.map(({ crisp }) => crisp)).toEqual([false, true]);
  const { d, apart } = iconOutline(icons[icon.name].node);
  for (const { crisp, drawing } of drawings) {
    expect(drawing.querySelector("parsererror")).toBeNull();
    const svg = drawing.documentElement;
    expect(svg.getAttribute("stroke-width")).toBe(String(icon.strokeWidth));
    expect(svg.getAttribute("shape-rendering")).toBe(crisp ? "crispEdges" : null);
    expect(svg.querySelector("path")?.getAttribute("d")).toBe(d);
    expect(svg.children).toHaveLength(1 + apart.length);
  }
});
