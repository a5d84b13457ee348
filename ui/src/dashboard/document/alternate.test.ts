import { expect, it } from "vitest";
import { documentOf, fieldOf, node } from "../testing/documents";
import { alternateDocument, alternateRects, mergeAlternateEdit } from "./alternate";
import { addNodes, moveNodes, patchNodes } from "./nodes";
import { defaultDocument } from "./templates";
import type { DashboardDocument, Rect } from "./types";

const doc = documentOf(
  node("lights", { x: 360, y: 24, width: 1200, height: 56 }),
  ...[0, 1, 2, 3].map((tile) =>
    node(`tile${tile}`, { x: tile * 450, y: 200, width: 400, height: 300 }),
  ),
);

function editedInPortrait(
  real: DashboardDocument,
  edit: (view: DashboardDocument) => DashboardDocument,
) {
  const view = alternateDocument(real);
  return mergeAlternateEdit(real, view, edit(view));
}

it("gives a strip its own line and stretches the tiles across the width", () => {
  const rects = alternateRects(doc.screens[0]!, doc.canvas);
  expect(rects.get("lights")).toEqual({ x: 22, y: 108, width: 1036, height: 70 });
  expect(rects.get("tile0")).toEqual({ x: 22, y: 200, width: 507, height: 600 });
  expect(rects.get("tile3")).toEqual({ x: 551, y: 822, width: 507, height: 600 });
});

it.each(["gt7", "f1"])("turns every %s screen without overlaps", (game) => {
  const overlap = (a: Rect, b: Rect) =>
    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  for (const { nodes } of alternateDocument(defaultDocument("en", game)).screens) {
    expect(nodes.filter((a) => nodes.some((b) => a !== b && overlap(a, b)))).toEqual([]);
  }
});

it("stays automatic after a change of style", () => {
  const patch = new Map([["tile0", { style: { valueColor: "red" } }]]);
  const screen = editedInPortrait(doc, (view) => patchNodes(view, 0, patch)).screens[0]!;
  expect(screen).not.toHaveProperty("alt");
  expect(screen.nodes[1]).toMatchObject({ x: 0, y: 200, style: { valueColor: "red" } });
});

it("keeps a move to the other orientation, and puts later widgets below the arrangement", () => {
  const moved = editedInPortrait(doc, (view) => moveNodes(view, 0, ["lights"], 0, -50));
  expect(fieldOf(moved, "y")).toEqual(fieldOf(doc, "y"));
  const portrait = fieldOf(alternateDocument(addNodes(moved, 0, [node("late")])), "y");
  expect(portrait.lights).toBe(58);
  expect(portrait.late).toBeGreaterThan(1920 * 0.7);
});
