// @vitest-environment jsdom
/**
 * The sections of a widget's sheet beyond its options: each control stores what it shows, and an
 * emptied field stores the value that stands for "nothing".
 */
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import { useNavigation } from "@/state/navigation";
import { showDocument, useDocument } from "../../document/store";
import type { WidgetNode } from "../../document/types";
import { documentOf } from "../../testing/documents";
import { newNode, widgetType } from "../../widgets/registry";
import { PropertiesPanel } from "./PropertiesPanel";

afterEach(cleanup);

const ID = "speed";

function stored(): WidgetNode {
  return useDocument.getState().doc!.screens[0]!.nodes.find(({ id }) => id === ID)!;
}

function Panel() {
  const screen = useDocument((state) => state.doc?.screens[0]);
  return screen ? <PropertiesPanel screen={screen} /> : null;
}

beforeEach(() => {
  const type = widgetType("speed.number")!;
  const speed = {
    ...newNode(type, 0, 0, "Speed"),
    id: ID,
    x: 200,
    y: 100,
    width: 300,
    height: 200,
    rotation: 15,
    zIndex: 3,
    style: { fontSize: 40, letterSpacing: 2, lineHeight: 1.4, opacity: 0.5 },
    value: { decimals: 2 },
  };
  showDocument(documentOf(speed), "gt7");
  useNavigation.setState({ screen: 0, selection: [ID] });
});

/** The control of the field with this label, in the section with this title, opened. */
function control(container: HTMLElement, section: string, label: string): HTMLElement {
  const heading = [...container.querySelectorAll<HTMLButtonElement>(".panel-title")].find(
    (button) => button.textContent === section,
  )!;
  if (heading.getAttribute("aria-expanded") === "false") {
    fireEvent.click(heading);
  }
  const body = heading.closest(".panel-section")!;
  const field = [...body.querySelectorAll(".field")].find(
    (row) => row.querySelector(".field-label")?.textContent === label,
  );
  return field!.querySelector<HTMLElement>("input, select")!;
}

function typeInto(input: HTMLElement, text: string) {
  fireEvent.change(input, { target: { value: text } });
  fireEvent.blur(input);
}

it.each([
  ["Layout", "X", "", { x: 0 }],
  ["Layout", "W", "", { width: 300 }],
  ["Layout", "W", "2", { width: 4 }],
  ["Layout", "Rotation", "", { rotation: 0 }],
  ["Layout", "Rotation", "400", { rotation: 360 }],
  ["Layout", "Z-index", "", { zIndex: 0 }],
  // Automatic: the renderer fits the text to the widget.
  ["Typography", "Font size", "", { style: expect.not.objectContaining({ fontSize: 40 }) }],
  ["Typography", "Font size", "700", { style: { fontSize: 600 } }],
  ["Typography", "Letter spacing", "", { style: { letterSpacing: 0 } }],
  ["Typography", "Line height", "", { style: { lineHeight: 1 } }],
  ["Appearance", "Opacity", "", { style: { opacity: 1 } }],
  ["Appearance", "Border width", "50", { style: { borderWidth: 40 } }],
  ["Value", "Decimals", "", { value: { decimals: null } }],
  ["Value", "Decimals", "9", { value: { decimals: 6 } }],
  ["Value", "Prefix", "≈", { value: { prefix: "≈" } }],
])("%s › %s typed as %j stores %j", (section, label, text, expected) => {
  const { container } = render(<Panel />);
  typeInto(control(container, section, label), text);
  expect(stored()).toMatchObject(expected);
});

it.each([
  ["Typography", "Font", "Oswald", { style: { fontFamily: "Oswald" } }],
  ["Typography", "Weight", "800", { style: { fontWeight: 800 } }],
  ["Value", "Unit", "mph", { value: { unit: "mph" } }],
  ["Behavior", "Smoothing", "high", { behavior: { smoothing: "high" } }],
  ["Behavior", "Refresh rate", "4", { behavior: { refreshHz: 4 } }],
  ["Behavior", "When unavailable", "hide", { behavior: { unavailable: "hide" } }],
] as const)("%s › %s chosen as %s stores %j", (section, label, choice, expected) => {
  const { container } = render(<Panel />);
  fireEvent.change(control(container, section, label), { target: { value: choice } });
  expect(stored()).toMatchObject(expected);
});

it("stores the background opacity as a share of 1", () => {
  const { container } = render(<Panel />);
  fireEvent.change(control(container, "Appearance", "Background opacity"), {
    target: { value: "35" },
  });
  expect(stored().style.backgroundOpacity).toBe(0.35);
});

it("offers units by the channel's own unit, and the placeholder text only when it is shown", () => {
  const { container } = render(<Panel />);
  const units = [...control(container, "Value", "Unit").querySelectorAll("option")];
  expect(units.map(({ textContent }) => textContent)).toEqual(["Default", "km/h", "mph", "m/s"]);
  const unavailable = control(container, "Behavior", "When unavailable");
  fireEvent.change(unavailable, { target: { value: "placeholder" } });
  typeInto(control(container, "Behavior", "Placeholder text"), "NO DATA");
  expect(stored().behavior).toMatchObject({
    unavailable: "placeholder",
    placeholderText: "NO DATA",
  });
});

it("gives several widgets a background from the picker or once a typed colour is whole", () => {
  const other = { ...stored(), id: "other", x: 600 };
  showDocument(documentOf(stored(), other), "gt7");
  useNavigation.setState({ screen: 0, selection: [ID, "other"] });
  const { container } = render(<Panel />);
  const field = [...container.querySelectorAll(".field")].find(
    (row) => row.querySelector(".field-label")?.textContent === "Background",
  )!;
  const backgrounds = () =>
    useDocument.getState().doc!.screens[0]!.nodes.map(({ style }) => style.background);
  fireEvent.change(field.querySelector("input:not([type=color])")!, { target: { value: "#ff00" } });
  expect(backgrounds()).toEqual([undefined, undefined]);
  fireEvent.change(field.querySelector("input[type=color]")!, { target: { value: "#00ff00" } });
  expect(backgrounds()).toEqual(["#00ff00", "#00ff00"]);
});
