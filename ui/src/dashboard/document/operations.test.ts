import { describe, expect, it } from "vitest";
import { documentOf, fieldOf, node } from "../testing/documents";
import { DEFAULT_THEME } from "../theme/palette";
import { alignNodes, distributeNodes, groupNodes, reorderNodes, ungroupNode } from "./arrange";
import { deleteNodes, duplicateNodes, moveNodes, patchNodes, resizeNode } from "./nodes";
import { setDocumentTheme } from "./recolor";
import { resizeCanvas } from "./screens";

const row = documentOf(
  node("a", { x: 0, zIndex: 1 }),
  node("b", { x: 150, y: 50, zIndex: 2 }),
  node("c", { x: 800, width: 200, zIndex: 3 }),
);

describe("moving", () => {
  it("stops the whole selection at the edge and leaves locked nodes", () => {
    const locked = patchNodes(row, 0, new Map([["a", { locked: true }]]));
    expect(fieldOf(moveNodes(locked, 0, ["a", "b", "c"], 5000, 0), "x")).toEqual({
      a: 0,
      b: 1070,
      c: 1720,
    });
    expect(moveNodes(locked, 0, ["a"], 10, 10)).toBe(locked);
  });

  it("aligns a selection to itself and a single node to the given box", () => {
    expect(fieldOf(alignNodes(row, 0, ["a", "c"], "right"), "x")).toEqual({
      a: 900,
      b: 150,
      c: 800,
    });
    expect(fieldOf(alignNodes(row, 0, ["b"], "middle", { x: 0, y: 0, ...row.canvas }), "y").b).toBe(
      490,
    );
  });

  it("distributes with equal gaps", () => {
    expect(fieldOf(distributeNodes(row, 0, ["c", "a", "b"], "horizontal"), "x")).toEqual({
      a: 0,
      b: 400,
      c: 800,
    });
  });
});

it.each([
  ["front", ["a"], { a: 3, b: 1, c: 2 }],
  ["back", ["b", "c"], { a: 3, b: 1, c: 2 }],
  ["forward", ["a", "b"], { a: 2, b: 3, c: 1 }],
  ["forward", ["a", "c"], { a: 2, b: 1, c: 3 }],
  ["backward", ["c"], { a: 1, b: 3, c: 2 }],
] as const)("restacks %s of %j", (how, ids, order) => {
  expect(fieldOf(reorderNodes(row, 0, ids, how), "zIndex")).toEqual(order);
});

describe("groups", () => {
  const {
    doc,
    ids: [group = ""],
  } = groupNodes(row, 0, ["a", "b"], "Pair");

  it("scale their members and stay their bounding box", () => {
    const resized = resizeNode(doc, 0, group, { x: 100, y: 0, width: 500, height: 150 });
    expect(fieldOf(resized, "x")).toMatchObject({ a: 100, b: 400 });
    expect(fieldOf(deleteNodes(resized, 0, ["a"]), "width")).toEqual({
      b: 200,
      c: 200,
      [group]: 200,
    });
  });

  it("disappear with their last member, however deeply nested", () => {
    const nested = groupNodes(doc, 0, [group, "c"], "All").doc;
    expect(deleteNodes(nested, 0, ["a", "b", "c"]).screens[0]!.nodes).toEqual([]);
  });

  it("are duplicated with members of their own, and can be dissolved", () => {
    const copy = duplicateNodes(doc, 0, [group]);
    const members = copy.doc.screens[0]!.nodes.filter(({ parentId }) => parentId === copy.ids[0]);
    expect(members.map(({ x, zIndex }) => [x, zIndex])).toEqual([
      [16, 4],
      [166, 5],
    ]);
    expect(fieldOf(ungroupNode(doc, 0, group), "parentId")).toEqual({ a: null, b: null, c: null });
  });
});

it("merges a patch key by key, and removes what is undefined", () => {
  const doc = documentOf(node("a", { style: { glow: 1, shadow: 2 } }));
  const patched = patchNodes(doc, 0, new Map([["a", { style: { glow: undefined, padding: 3 } }]]));
  expect(fieldOf(patched, "style").a).toStrictEqual({ shadow: 2, padding: 3 });
});

it("resizes the canvas with its nodes, their type sizes and the alternate layout", () => {
  const doc = documentOf(node("a", { x: 10, style: { fontSize: 21 } }));
  doc.screens[0]!.alt = { a: { x: 10, y: 10, width: 100, height: 100 } };
  const wide = resizeCanvas(doc, { width: 3840, height: 1620 }).screens[0]!;
  expect(wide.nodes[0]).toMatchObject({
    x: 20,
    width: 200,
    height: 150,
    style: { fontSize: 31.5 },
  });
  expect(wide.alt).toEqual({ a: { x: 15, y: 20, width: 150, height: 200 } });
  expect(resizeCanvas(doc, { width: 1080, height: 1920 }).screens[0]).not.toHaveProperty("alt");
});

it("strips the widgets' own colours for a theme, and only those", () => {
  const doc = documentOf(
    node("a", {
      style: { valueColor: "red", fontSize: 9 },
      config: { colorStops: [], onColor: "red", colorize: true },
    }),
  );
  const [themed] = setDocumentTheme(doc, DEFAULT_THEME, true).screens[0]!.nodes;
  expect([themed!.style, themed!.config]).toEqual([{ fontSize: 9 }, { colorize: true }]);
});
