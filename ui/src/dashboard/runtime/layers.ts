import { clamp } from "@/base/numbers";
import { isGroup, lineage, nodesById } from "../document/tree";
import type { WidgetNode } from "../document/types";

/** A widget with what it inherits from the groups around it. */
export interface Layer {
  node: WidgetNode;
  /** 1 is at the back. */
  stacking: number;
  hidden: boolean;
  groupOpacity: number;
}

function compareZPaths(a: WidgetNode[], b: WidgetNode[]): number {
  for (const [depth, node] of a.entries()) {
    const other = b[depth];
    if (other && other.zIndex !== node.zIndex) {
      return node.zIndex - other.zIndex;
    }
  }
  return a.length - b.length;
}

/** The drawn nodes, in the order of the list, so that restacking moves no element. */
export function layersOf(nodes: readonly WidgetNode[]): Layer[] {
  const byId = nodesById(nodes);
  const drawn = nodes
    .filter((node) => !isGroup(node))
    .map((node) => ({ node, path: lineage(node, byId) }));
  const backToFront = [...drawn].sort((a, b) => compareZPaths(a.path, b.path));
  const stacking = new Map(backToFront.map(({ node }, index) => [node, index + 1]));
  return drawn.map(({ node, path }) => ({
    node,
    stacking: stacking.get(node) ?? 0,
    hidden: path.some((member) => member.hidden),
    groupOpacity: path
      .slice(0, -1)
      .reduce((product, group) => product * clamp(group.style.opacity ?? 1, 0, 1), 1),
  }));
}
