/** Operations on the nodes of one screen. A selection of ids always takes its descendants along. */
import { newId } from "@/base/ids";
import { clamp } from "@/base/numbers";
import { boundingBox, fitInside, mapRect, roundRect } from "./geometry";
import { placeAt, updateNodes } from "./normalize";
import { highestZIndex, inZOrder, isGroup, withDescendants } from "./tree";
import type { DashboardDocument, Rect, RectMap, Size, WidgetNode } from "./types";

const DUPLICATE_OFFSET = 16;

/** Top-level fields replace; `config`, `style`, `value` and `behavior` merge, undefined removing. */
export type NodePatch = Partial<Omit<WidgetNode, "id">>;

/** A changed document and the nodes that the change brought into being. */
export interface Created {
  doc: DashboardDocument;
  ids: string[];
}

export function blankNode(type: string, name: string, rect: Rect): WidgetNode {
  return {
    id: newId(),
    type,
    name,
    ...roundRect(rect),
    rotation: 0,
    zIndex: 0,
    locked: false,
    hidden: false,
    parentId: null,
    config: {},
    style: {},
    value: {},
    behavior: {},
    rules: [],
  };
}

/** Nodes whose `zIndex` is 0 go on top of the screen, in the given order. */
export function addNodes(doc: DashboardDocument, screen: number, added: readonly WidgetNode[]) {
  return updateNodes(doc, screen, (nodes) => {
    let top = highestZIndex(nodes);
    const stacked = added.map((node) => (node.zIndex === 0 ? { ...node, zIndex: ++top } : node));
    return [...nodes, ...stacked];
  });
}

export function deleteNodes(doc: DashboardDocument, screen: number, ids: readonly string[]) {
  return updateNodes(doc, screen, (nodes) => {
    const doomed = withDescendants(nodes, ids);
    return nodes.filter((node) => !doomed.has(node.id));
  });
}

function merged<T extends object>(base: T, changes: T | undefined): T {
  if (!changes) {
    return base;
  }
  const entries = Object.entries({ ...base, ...changes });
  return Object.fromEntries(entries.filter(([, value]) => value !== undefined)) as T;
}

export function patchNodes(
  doc: DashboardDocument,
  screen: number,
  patches: ReadonlyMap<string, NodePatch>,
) {
  return updateNodes(doc, screen, (nodes) =>
    nodes.map((node) => {
      const patch = patches.get(node.id);
      if (!patch) {
        return node;
      }
      return {
        ...node,
        ...patch,
        config: merged(node.config, patch.config),
        style: merged(node.style, patch.style),
        value: merged(node.value, patch.value),
        behavior: merged(node.behavior, patch.behavior),
      };
    }),
  );
}

export function setRects(doc: DashboardDocument, screen: number, rects: RectMap) {
  return updateNodes(doc, screen, (nodes) =>
    nodes.map((node) => {
      const rect = rects.get(node.id);
      return rect ? placeAt(node, roundRect(rect)) : node;
    }),
  );
}

/** Shifts the unlocked nodes of the selection, as far as the canvas lets all of them go. */
export function shifted(
  nodes: WidgetNode[],
  ids: readonly string[],
  dx: number,
  dy: number,
  canvas: Size,
): WidgetNode[] {
  const selected = withDescendants(nodes, ids);
  const moves = (node: WidgetNode) => selected.has(node.id) && !node.locked;
  const box = boundingBox(nodes.filter((node) => moves(node) && !isGroup(node)));
  if (!box) {
    return nodes;
  }
  const stepX = clamp(dx, -box.x, canvas.width - box.x - box.width);
  const stepY = clamp(dy, -box.y, canvas.height - box.y - box.height);
  return nodes.map((node) =>
    moves(node)
      ? placeAt(node, roundRect({ ...node, x: node.x + stepX, y: node.y + stepY }))
      : node,
  );
}

export function moveNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  dx: number,
  dy: number,
) {
  return updateNodes(doc, screen, (nodes) => shifted(nodes, ids, dx, dy, doc.canvas));
}

/** A group takes its descendants along, in proportion. */
export function resizeNode(doc: DashboardDocument, screen: number, id: string, rect: Rect) {
  return updateNodes(doc, screen, (nodes) => {
    const resized = nodes.find((node) => node.id === id);
    if (!resized) {
      return nodes;
    }
    const target = isGroup(resized) ? fitInside(rect, doc.canvas) : roundRect(rect);
    const members = withDescendants(nodes, [id]);
    return nodes.map((node) =>
      members.has(node.id) ? placeAt(node, mapRect(node, resized, target)) : node,
    );
  });
}

/**
 * Unlocked deep copies with new ids, stacked above `baseZIndex` in their old order. Parent links
 * follow the copies; a node whose parent is not among them becomes top-level.
 */
export function cloneNodes(
  sources: readonly WidgetNode[],
  offset: number,
  baseZIndex: number,
): WidgetNode[] {
  const ids = new Map<string | null, string>(sources.map((node) => [node.id, newId()]));
  return inZOrder(sources).map((node, order) => ({
    ...structuredClone(node),
    id: ids.get(node.id) ?? newId(),
    parentId: ids.get(node.parentId) ?? null,
    x: node.x + offset,
    y: node.y + offset,
    zIndex: baseZIndex + order + 1,
    locked: false,
    rules: node.rules.map((rule) => ({ ...structuredClone(rule), id: newId() })),
  }));
}

/** Adds copies of `sources` on top of the screen; `ids` names the copies without a parent. */
export function addClones(
  doc: DashboardDocument,
  screen: number,
  sources: readonly WidgetNode[],
  offset: number,
): Created {
  const copies = cloneNodes(sources, offset, highestZIndex(doc.screens[screen]?.nodes ?? []));
  return {
    doc: addNodes(doc, screen, copies),
    ids: copies.filter((node) => node.parentId === null).map((node) => node.id),
  };
}

export function duplicateNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  offset = DUPLICATE_OFFSET,
): Created {
  const nodes = doc.screens[screen]?.nodes ?? [];
  const selected = withDescendants(nodes, ids);
  return addClones(
    doc,
    screen,
    nodes.filter((node) => selected.has(node.id)),
    offset,
  );
}
