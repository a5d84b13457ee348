// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { DocumentTheme } from "../../document/types";
import { documentOf } from "../../testing/documents";
import { DEFAULT_THEME } from "../../theme/palette";
import { ColoursDialog } from "./ColoursDialog";

afterEach(cleanup);

function hex(rgb: string[]): string {
  return `#${rgb
    .slice(0, 3)
    .map((part) => Number(part).toString(16).padStart(2, "0"))
    .join("")}`;
}

/** The frames of a card's four preview tiles, colours in hex. */
function tileFrames(name: RegExp): string[] {
  const card = [...document.querySelectorAll<HTMLElement>("[role=radio]")].find((each) =>
    name.test(each.textContent ?? ""),
  )!;
  return [...card.querySelectorAll<HTMLElement>(".theme-tiles > span")].map(({ style }) =>
    style.border.replace(/rgb\((\d+), (\d+), (\d+)\)/, (_, ...rgb: string[]) => hex(rgb)),
  );
}

it.each<[string, Partial<DocumentTheme>, RegExp, string[]]>([
  [
    "the chosen card shows the document's own frame",
    { preset: "carbon", border: "accent", borderColor: "#123456", borderWidth: 6 },
    /Carbon/,
    Array(4).fill("3px solid #123456"),
  ],
  [
    "the chosen card without a frame shows none",
    { preset: "paddock", border: "off" },
    /Paddock/,
    ["", "", "", ""],
  ],
  [
    "another card shows the frame it would give, by data type",
    { preset: "carbon", border: "off" },
    /Paddock/,
    ["3px solid #ff3d52", "3px solid #2e9bff", "3px solid #c77dff", "3px solid #ffc21a"],
  ],
  [
    "a frameless card stays frameless whatever the document's frame",
    { preset: "paddock", border: "accent", borderColor: "#123456", borderWidth: 2 },
    /Carbon/,
    ["", "", "", ""],
  ],
])("%s", (_, theme, card, frames) => {
  const doc = { ...documentOf(), theme: { ...DEFAULT_THEME, ...theme } };
  render(<ColoursDialog doc={doc} onClose={() => undefined} />);
  expect(tileFrames(card)).toEqual(frames);
});
