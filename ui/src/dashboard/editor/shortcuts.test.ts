// @vitest-environment jsdom
import { afterEach, beforeEach, expect, test } from "vitest";
import { useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { showDocument, useDocument } from "../document/store";
import { documentOf, node } from "../testing/documents";
import { useEditor } from "./editorState";
import { handleEditorKey } from "./shortcuts";

const xOfA = () => useDocument.getState().doc!.screens[0]!.nodes[0]!.x;

beforeEach(() => {
  useEditor.setState(useEditor.getInitialState());
  useSettings.setState({ editor: { grid: true, snap: true, gridSize: 8 } });
  showDocument(documentOf(node("a", { x: 100, y: 100 })), "gt7");
  useNavigation.setState({ screen: 0, selection: ["a"] });
});
afterEach(() => document.body.replaceChildren());

/** Presses → with the focus on the element that `html` makes, or on the page itself. */
function pressRightOn(html: string | null): boolean {
  document.body.innerHTML = html ?? "";
  const target = (document.body.firstElementChild as HTMLElement | null) ?? document.body;
  const event = new KeyboardEvent("keydown", {
    key: "ArrowRight",
    bubbles: true,
    cancelable: true,
  });
  let handled = false;
  target.addEventListener("keydown", (pressed) => (handled = handleEditorKey(pressed)));
  target.dispatchEvent(event);
  return handled;
}

test.each([
  // A ticked "Locked" or a moved slider keeps the focus, and the keys still belong to the editor.
  ['<input type="checkbox">', true],
  ['<input type="range">', true],
  ['<input type="color">', true],
  ["<button>Snap</button>", true],
  [null, true],
  // Whatever takes text keeps its keys.
  ["<input>", false],
  ['<input type="number">', false],
  ['<input type="search">', false],
  ["<textarea></textarea>", false],
  ["<select><option>8 px</option></select>", false],
  ['<div contenteditable="true"></div>', false],
])("→ pressed on %s nudges the selection: %s", (html, nudges) => {
  expect(pressRightOn(html)).toBe(nudges);
  expect(xOfA()).toBe(nudges ? 101 : 100);
});

test("no key is the editor's while a dialog is open, whatever has the focus", () => {
  expect(pressRightOn('<div aria-modal="true"><input type="checkbox"></div>')).toBe(false);
  expect(xOfA()).toBe(100);
});
