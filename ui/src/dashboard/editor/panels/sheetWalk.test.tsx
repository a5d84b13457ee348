// @vitest-environment jsdom
/**
 * Every option of every widget's property sheet, edited through its control: each edit must reach
 * the widget's stored config, since that is what is saved and what the renderer reads.
 */
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { pick } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { rewordForGame } from "@/telemetry/wording";
import { showDocument, useDocument } from "../../document/store";
import type { WidgetConfig } from "../../document/types";
import { documentOf } from "../../testing/documents";
import type { PropertyField } from "../../widgets/options";
import { newNode, WIDGET_TYPES, widgetType } from "../../widgets/registry";
import { PROPERTY_SHEETS } from "../../widgets/sheets";
import { DataSection } from "./DataSection";

afterEach(cleanup);

const NODE_ID = "walked";

function storedConfig(): WidgetConfig {
  const node = useDocument.getState().doc?.screens[0]?.nodes.find(({ id }) => id === NODE_ID);
  return node?.config ?? {};
}

function Sheet() {
  const node = useDocument((state) =>
    state.doc?.screens[0]?.nodes.find(({ id }) => id === NODE_ID),
  );
  const type = node && widgetType(node.type);
  return node && type ? <DataSection node={node} type={type} /> : null;
}

/** One widget type of each renderer that has options. */
const WALKED = [...new Map(WIDGET_TYPES.map((type) => [type.renderer, type])).values()].filter(
  (type) => PROPERTY_SHEETS[type.renderer].fields.length > 0,
);

function open(typeId: string, field: PropertyField) {
  const type = widgetType(typeId)!;
  const node = { ...newNode(type, 0, 0, "walked"), id: NODE_ID, width: 300, height: 200 };
  if (field.when) {
    node.config = { ...node.config, [field.when.key]: field.when.values[0] };
  }
  showDocument(documentOf(node), "gt7");
  useNavigation.setState({ screen: 0, selection: [NODE_ID] });
  const { container } = render(<Sheet />);
  const label = fieldLabel(field);
  const row = [...container.querySelectorAll(".field")].find((element) =>
    [label, `${label} (°C)`].includes(element.querySelector(".field-label")?.textContent ?? ""),
  );
  return row as HTMLElement | undefined;
}

const fieldLabel = (field: PropertyField) => rewordForGame(pick(field.label, "en"));

function shownValue(typeId: string, field: PropertyField): unknown {
  return (
    storedConfig()[field.key] ?? widgetType(typeId)!.defaultConfig[field.key] ?? field.fallback
  );
}

/** Edits the field through its control and answers what the config must now hold. */
async function edit(row: HTMLElement, typeId: string, field: PropertyField): Promise<unknown> {
  const before = shownValue(typeId, field);
  const control = row.querySelector(".field-control")!;
  switch (field.type) {
    case "number": {
      const input = control.querySelector("input")!;
      const low = field.min ?? 0;
      const high = field.max ?? low + 100;
      const next = before === low + 1 ? low + 2 : Math.min(high, low + 1);
      fireEvent.change(input, { target: { value: String(next) } });
      fireEvent.blur(input);
      return next;
    }
    case "select": {
      const select = control.querySelector("select")!;
      const other = field.options!.find((option) => String(option.value) !== String(before))!;
      fireEvent.change(select, { target: { value: String(other.value) } });
      return other.value;
    }
    case "bool": {
      fireEvent.click(control.querySelector("input[type=checkbox]")!);
      return before !== true;
    }
    case "text":
    case "textarea": {
      const input = control.querySelector("input, textarea")!;
      fireEvent.change(input, { target: { value: "Walked" } });
      fireEvent.blur(input);
      return "Walked";
    }
    case "color": {
      fireEvent.change(control.querySelector("input[type=color]")!, {
        target: { value: "#123456" },
      });
      return "#123456";
    }
    case "colors": {
      const list = before as string[];
      if (list.length === 0) {
        fireEvent.click(control.querySelector("button:not([aria-label])")!);
        return ["#2fd46b"];
      }
      fireEvent.change(control.querySelector("input[type=color]")!, {
        target: { value: "#123456" },
      });
      return ["#123456", ...list.slice(1)];
    }
    case "channel": {
      fireEvent.click(control.querySelector(".channel-picker-button")!);
      const choice = [...control.querySelectorAll<HTMLElement>("[role=option]")].find(
        (option) => option.getAttribute("aria-selected") !== "true",
      )!;
      const id = choice.dataset.channel;
      fireEvent.click(choice);
      return id;
    }
    case "channels": {
      const list = before as string[];
      const add = [...control.querySelectorAll("button")].find(
        (button) => button.textContent === "Channel",
      );
      if (add) {
        fireEvent.click(add);
        return [...list, "vehicle.speed"];
      }
      fireEvent.click(control.querySelector('button[aria-label="Remove"]')!);
      return list.slice(1);
    }
    case "image": {
      const png = new File([new Uint8Array([137, 80, 78, 71])], "a.png", { type: "image/png" });
      fireEvent.change(control.querySelector("input[type=file]")!, { target: { files: [png] } });
      await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
      return expect.stringMatching(/^data:image\/png;base64,/);
    }
  }
}

describe.each(WALKED.map((type) => [type.renderer, type.type] as const))(
  "the options of %s (%s)",
  (renderer, typeId) => {
    it.each(PROPERTY_SHEETS[renderer].fields.map((field) => [field.key, field] as const))(
      "%s is edited and stored",
      async (_, field) => {
        const row = open(typeId, field);
        expect(row, "the field is shown").toBeDefined();
        const expected = await edit(row!, typeId, field);
        expect(storedConfig()[field.key]).toEqual(expected);
      },
    );
  },
);

it.each([
  ["generic.circular", "Full circle", ["Arc", "Red zone from (display unit)", "Tick count"]],
  [
    "tyres.temps4",
    "Color by value",
    ["Color scale low (display unit)", "Color scale high (display unit)", "Color scale"],
  ],
])("%s offers only what can take effect while %s is as it starts", (typeId, toggle, ended) => {
  const type = widgetType(typeId)!;
  showDocument(documentOf({ ...newNode(type, 0, 0, "walked"), id: NODE_ID }), "gt7");
  useNavigation.setState({ screen: 0, selection: [NODE_ID] });
  const { container } = render(<Sheet />);
  const labels = () =>
    [...container.querySelectorAll(".field-label")].map((label) =>
      (label.textContent ?? "").replace(" (°C)", ""),
    );
  const shownBefore = labels().filter((label) => ended.includes(label));
  const row = [...container.querySelectorAll<HTMLElement>(".field")].find(
    (element) => element.querySelector(".field-label")?.textContent === toggle,
  )!;
  fireEvent.click(row.querySelector("input[type=checkbox]")!);
  const shownAfter = labels().filter((label) => ended.includes(label));
  // One of the two states offers them all, the other none.
  expect([shownBefore, shownAfter]).toContainEqual([]);
  expect([shownBefore.length, shownAfter.length]).toContain(ended.length);
});
