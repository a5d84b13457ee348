/** Stacking, grouping and lining up the nodes of one screen. */
import { boundingBox } from "./geometry";
import { blankNode, shifted, type Created } from "./nodes";
import { updateNodes } from "./normalize";
import { highestZIndex, inZOrder, isGroup, withDescendants } from "./tree";
import { GROUP_TYPE, type DashboardDocument, type Rect, type WidgetNode } from "./types";

export type Restack = "front" | "back" | "forward" | "backward";
export type Alignment = "left" | "center" | "right" | "top" | "middle" | "bottom";
export type Direction = "horizontal" | "vertical";

export const MIN_NODES_TO_GROUP = 2;
export const MIN_NODES_TO_DISTRIBUTE = 3;

type IsSelected = (node: WidgetNode) => boolean;

/** Every selected node swaps with the unselected one before it. */
function stepTowardsStart(order: WidgetNode[], isSelected: IsSelected): WidgetNode[] {
  const result: WidgetNode[] = [];
  for (const node of order) {
    const previous = result.at(-1);
    const overtakes = previous !== undefined && isSelected(node) && !isSelected(previous);
    result.splice(overtakes ? -1 : result.length, 0, node);
  }
  return result;
}

function restacked(order: WidgetNode[], how: Restack, isSelected: IsSelected): WidgetNode[] {
  const others = order.filter((node) => !isSelected(node));
  switch (how) {
    case "front":
      return [...others, ...order.filter(isSelected)];
    case "back":
      return [...order.filter(isSelected), ...others];
    case "backward":
      return stepTowardsStart(order, isSelected);
    case "forward":
      return stepTowardsStart([...order].reverse(), isSelected).reverse();
  }
}

export function reorderNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  how: Restack,
) {
  return updateNodes(doc, screen, (nodes) => {
    const selected = withDescendants(nodes, ids);
    const order = restacked(inZOrder(nodes), how, (node) => selected.has(node.id));
    const ranks = new Map(order.map((node, index) => [node, index + 1]));
    return nodes.map((node) => {
      const zIndex = ranks.get(node) ?? node.zIndex;
      return zIndex === node.zIndex ? node : { ...node, zIndex };
    });
  });
}

/** Groups the selected top-level nodes; `ids` holds the new group, or nothing with too few. */
export function groupNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  name: string,
): Created {
  const isMember = (node: WidgetNode) => node.parentId === null && ids.includes(node.id);
  const members = doc.screens[screen]?.nodes.filter(isMember) ?? [];
  const box = boundingBox(members);
  if (!box || members.length < MIN_NODES_TO_GROUP) {
    return { doc, ids: [] };
  }
  const group = { ...blankNode(GROUP_TYPE, name, box), zIndex: highestZIndex(members) };
  const adopt = (node: WidgetNode) => (isMember(node) ? { ...node, parentId: group.id } : node);
  return {
    doc: updateNodes(doc, screen, (nodes) => [...nodes.map(adopt), group]),
    ids: [group.id],
  };
}

export function ungroupNode(doc: DashboardDocument, screen: number, groupId: string) {
  return updateNodes(doc, screen, (nodes) =>
    nodes
      .filter((node) => node.id !== groupId || !isGroup(node))
      .map((node) => (node.parentId === groupId ? { ...node, parentId: null } : node)),
  );
}

function unlockedAmong(nodes: WidgetNode[], ids: readonly string[]): WidgetNode[] {
  return nodes.filter((node) => ids.includes(node.id) && !node.locked);
}

function offsetToAlign(node: Rect, box: Rect, alignment: Alignment): [dx: number, dy: number] {
  const alongX = (share: number) => box.x + (box.width - node.width) * share - node.x;
  const alongY = (share: number) => box.y + (box.height - node.height) * share - node.y;
  const offsets: Record<Alignment, [number, number]> = {
    left: [alongX(0), 0],
    center: [alongX(0.5), 0],
    right: [alongX(1), 0],
    top: [0, alongY(0)],
    middle: [0, alongY(0.5)],
    bottom: [0, alongY(1)],
  };
  return offsets[alignment];
}

/** Aligns to the selection's bounding box; a node on its own aligns to `boxForOne`. */
export function alignNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  alignment: Alignment,
  boxForOne?: Rect,
) {
  return updateNodes(doc, screen, (nodes) => {
    const aligned = unlockedAmong(nodes, ids);
    const box = (aligned.length === 1 && boxForOne) || boundingBox(aligned);
    if (!box) {
      return nodes;
    }
    return aligned.reduce(
      (moved, node) =>
        shifted(moved, [node.id], ...offsetToAlign(node, box, alignment), doc.canvas),
      nodes,
    );
  });
}

/** Makes the gaps between neighbours equal; the first and the last node stay. */
export function distributeNodes(
  doc: DashboardDocument,
  screen: number,
  ids: readonly string[],
  direction: Direction,
) {
  const horizontal = direction === "horizontal";
  const start = (node: Rect) => (horizontal ? node.x : node.y);
  const length = (node: Rect) => (horizontal ? node.width : node.height);
  return updateNodes(doc, screen, (nodes) => {
    const row = unlockedAmong(nodes, ids).sort((a, b) => start(a) - start(b));
    const first = row[0];
    const last = row.at(-1);
    if (!first || !last || row.length < MIN_NODES_TO_DISTRIBUTE) {
      return nodes;
    }
    const occupied = row.reduce((sum, node) => sum + length(node), 0);
    const gap = (start(last) + length(last) - start(first) - occupied) / (row.length - 1);
    let moved = nodes;
    let cursor = start(first) + length(first) + gap;
    for (const node of row.slice(1, -1)) {
      const step = cursor - start(node);
      moved = shifted(moved, [node.id], horizontal ? step : 0, horizontal ? 0 : step, doc.canvas);
      cursor += length(node) + gap;
    }
    return moved;
  });
}
