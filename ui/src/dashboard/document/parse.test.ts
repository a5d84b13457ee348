import { describe, expect, it } from "vitest";
import { fieldOf } from "../testing/documents";
import { parseDocument, parseScreenFile } from "./parse";
import { defaultDocument } from "./templates";

function read(stored: object) {
  const parsed = parseDocument(JSON.stringify(stored), ["Race"]);
  if (!parsed.ok) {
    throw new Error(parsed.error);
  }
  return parsed.value;
}

const withNodes = (...nodes: unknown[]) => read({ schemaVersion: 1, screens: [{ nodes }] });

describe("reading a document", () => {
  it.each([
    ["{", "not JSON"],
    ["null", "not an object"],
    ["[]", "not an object"],
    ['{"schemaVersion":1.5,"screens":[]}', "schema"],
    ['{"schemaVersion":1,"screens":{}}', "schema"],
    ['{"schemaVersion":2,"screens":[]}', "created by a newer version"],
  ])("refuses %s", (text, error) => {
    expect(parseDocument(text)).toEqual({ ok: false, error });
  });

  it("gives back a sound document unchanged", () => {
    const doc = defaultDocument("pt-BR", "f1");
    doc.theme = { preset: "day", border: "accent", borderColor: "#123456", borderWidth: 3 };
    const first = doc.screens[0]!;
    first.alt = { [first.nodes[0]!.id]: { x: 1, y: 2, width: 30, height: 40, hidden: true } };
    expect(read(doc)).toStrictEqual(doc);
  });

  it("turns the named layouts of an unversioned document into screens", () => {
    const doc = read({ layouts: { Mine: [{ type: "gear.large" }] } });
    expect(doc.name).toBe("Imported dashboard");
    expect(doc.screens.map(({ name, nodes }) => [name, nodes.length])).toEqual([
      ["Mine", 1],
      ["Screen 2", 0],
      ["Screen 3", 0],
      ["Screen 4", 0],
    ]);
  });

  it("keeps six screens at most, and replaces a broken one", () => {
    const text = JSON.stringify({ schemaVersion: 1, screens: Array(8).fill(7) });
    const parsed = parseDocument(text, ["Race"]);
    expect(parsed).toMatchObject({
      warnings: ["extra screens ignored"],
      value: { screens: { length: 6, 0: { name: "Race" } } },
    });
  });

  it("repairs nodes field by field and drops only what is no node", () => {
    const [repaired, twin, ...rest] = withNodes(
      {
        id: "a",
        type: "speed.bar",
        x: 5000,
        width: 1,
        height: "tall",
        parentId: "nobody",
        config: {
          color: "#FF453A",
          colors: ["#2fd46b", "#123456"],
          src: "https://example.com/a.png",
        },
        style: { fontSize: "big", padding: 3 },
        rules: [5, { op: "~", actions: { textColor: "#ffb020", flash: 1 } }],
      },
      { id: "a", type: "speed.bar" },
      { type: "" },
      null,
    ).screens[0]!.nodes;
    expect(repaired).toMatchObject({ x: 1916, width: 4, height: 100, parentId: null });
    expect(repaired!.config).toEqual({ color: "$red", colors: ["$green", "#123456"], src: "" });
    expect(repaired!.style).toEqual({ padding: 3 });
    expect(repaired!.rules).toEqual([
      expect.objectContaining({ op: ">", enabled: true, actions: { textColor: "$amber" } }),
    ]);
    expect(twin!.id).not.toBe("a");
    expect(rest).toEqual([]);
  });

  it("cuts a cycle of parents, and limits the canvas and the number of nodes", () => {
    const cyclic = withNodes(
      { id: "a", type: "group", parentId: "b" },
      { id: "b", type: "group", parentId: "a" },
      { id: "c", type: "deco.rect", parentId: "a" },
      { id: "d", type: "deco.rect", parentId: "d" },
    );
    expect(fieldOf(cyclic, "parentId")).toEqual({ a: "b", b: null, c: "a", d: null });

    const nodes = Array(5000).fill({ type: "deco.rect" });
    const huge = read({
      schemaVersion: 1,
      canvas: { width: 1e9, height: 1 },
      screens: [{ nodes }],
    });
    expect(huge.canvas).toEqual({ width: 7680, height: 240 });
    expect(huge.screens[0]!.nodes).toHaveLength(2000);
  });

  it("limits an old fuel deficit alert to 8 seconds, unless it says otherwise", () => {
    const channel = "fuel.surplusLaps";
    const { alerts } = read({
      schemaVersion: 1,
      screens: [],
      alerts: [{ channel }, { channel, showSec: 0 }, {}],
    });
    expect(alerts.map((alert) => alert.showSec)).toEqual([8, 0, undefined]);
  });
});

it("reads a screen file, and nothing else as one", () => {
  expect(parseScreenFile('{"kind":"gt7-dashboard-screen","screen":{}}')).toMatchObject({
    value: { canvas: { width: 1920, height: 1080 }, screen: { name: "Imported" } },
  });
  expect(parseScreenFile('{"screens":[]}')).toEqual({ ok: false, error: "not a screen file" });
});
