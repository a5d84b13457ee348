import { GROUP_TYPE, type WidgetNode } from "./types";

/** Groups nested deeper than this are not followed upwards. */
const MAX_DEPTH = 64;

export function isGroup(node: WidgetNode): boolean {
  return node.type === GROUP_TYPE;
}

export function nodesById(nodes: readonly WidgetNode[]): Map<string, WidgetNode> {
  return new Map(nodes.map((node) => [node.id, node]));
}

/** The direct children of every parent, in list order; the top-level nodes are under null. */
export function childrenByParent(nodes: readonly WidgetNode[]): Map<string | null, WidgetNode[]> {
  const children = new Map<string | null, WidgetNode[]>();
  for (const node of nodes) {
    const siblings = children.get(node.parentId);
    if (siblings) {
      siblings.push(node);
    } else {
      children.set(node.parentId, [node]);
    }
  }
  return children;
}

/** The given ids together with those of all their descendants. */
export function withDescendants(nodes: readonly WidgetNode[], ids: Iterable<string>): Set<string> {
  const children = childrenByParent(nodes);
  const found = new Set(ids);
  // A set's iterator also visits what is added along the way.
  for (const id of found) {
    children.get(id)?.forEach((child) => found.add(child.id));
  }
  return found;
}

/** The node's ancestors from the outermost group inwards, ending with the node itself. */
export function lineage(node: WidgetNode, byId: ReadonlyMap<string, WidgetNode>): WidgetNode[] {
  const path: WidgetNode[] = [];
  let current: WidgetNode | undefined = node;
  while (current && path.length < MAX_DEPTH) {
    path.unshift(current);
    current = current.parentId === null ? undefined : byId.get(current.parentId);
  }
  return path;
}

export function highestZIndex(nodes: readonly WidgetNode[]): number {
  return nodes.reduce((highest, node) => Math.max(highest, node.zIndex), 0);
}

export function inZOrder(nodes: readonly WidgetNode[]): WidgetNode[] {
  return [...nodes].sort((a, b) => a.zIndex - b.zIndex);
}

/** Clears every parent link that points nowhere or would make a node its own ancestor. */
export function repairParents(nodes: readonly WidgetNode[]): WidgetNode[] {
  const ids = new Set(nodes.map((node) => node.id));
  const accepted = new Map<string, string>();
  const rootOf = (id: string) => {
    let root = id;
    for (let next = accepted.get(root); next !== undefined; next = accepted.get(root)) {
      root = next;
    }
    return root;
  };
  return nodes.map((node) => {
    if (node.parentId === null) {
      return node;
    }
    if (!ids.has(node.parentId) || rootOf(node.parentId) === node.id) {
      return { ...node, parentId: null };
    }
    accepted.set(node.id, node.parentId);
    return node;
  });
}
