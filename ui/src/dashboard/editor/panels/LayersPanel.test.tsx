// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import { useNavigation } from "@/state/navigation";
import { showDocument, useDocument } from "../../document/store";
import { documentOf, node } from "../../testing/documents";
import { LayersPanel } from "./LayersPanel";

afterEach(cleanup);

beforeEach(() => {
  showDocument(
    documentOf(node("low", { name: "Low", zIndex: 1 }), node("high", { name: "High", zIndex: 2 })),
    "gt7",
  );
  useNavigation.setState({ screen: 0, selection: [] });
});

function Panel() {
  const screen = useDocument((state) => state.doc?.screens[0]);
  return screen ? <LayersPanel screen={screen} /> : null;
}

const labels = () => useDocument.getState().past.map(({ label }) => label);

it.each([
  ["Enter", (input: HTMLElement) => fireEvent.keyDown(input, { key: "Enter" })],
  ["leaving the field", (input: HTMLElement) => fireEvent.blur(input)],
])("renames a layer once by %s, and not at all without a change", (_, finish) => {
  const { getByText, getByLabelText } = render(<Panel />);
  fireEvent.doubleClick(getByText("High"));
  const input = getByLabelText("Name");
  input.focus();
  fireEvent.change(input, { target: { value: "Top" } });
  finish(input);
  expect(getByText("Top")).toBeDefined();
  expect(labels()).toEqual(["layer"]);

  fireEvent.doubleClick(getByText("Top"));
  const again = getByLabelText("Name");
  again.focus();
  finish(again);
  expect(labels()).toEqual(["layer"]);
});

it("lists the topmost first and moves a layer with its own buttons", () => {
  const { getAllByRole } = render(<Panel />);
  const names = () => getAllByRole("treeitem").map((row) => row.textContent);
  expect(names()).toEqual(["High", "Low"]);
  fireEvent.click(getAllByRole("button", { name: "Bring forward" })[1]!);
  expect(names()).toEqual(["Low", "High"]);
  expect(labels()).toEqual(["reorder"]);
});
