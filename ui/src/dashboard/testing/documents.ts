import { blankNode } from "../document/nodes";
import type { DashboardDocument, WidgetNode } from "../document/types";

/** A 100 × 100 speed tile at the origin, unless `fields` say otherwise. */
export function node(id: string, fields: Partial<WidgetNode> = {}): WidgetNode {
  return {
    ...blankNode("speed.number", id, { x: 0, y: 0, width: 100, height: 100 }),
    id,
    ...fields,
  };
}

/** A 1920 × 1080 document whose first screen holds the nodes. */
export function documentOf(...nodes: WidgetNode[]): DashboardDocument {
  return {
    schemaVersion: 1,
    name: "Test",
    canvas: { width: 1920, height: 1080 },
    screens: [nodes, [], [], [], [], []].map((ofScreen, index) => ({
      id: `screen-${index}`,
      name: `Screen ${index + 1}`,
      nodes: ofScreen,
      background: "",
      templateId: "",
    })),
    alerts: [],
    profiles: [],
    updatedAt: 0,
  };
}

/** One field of each node on the first screen, by node id. */
export function fieldOf<Key extends keyof WidgetNode>(doc: DashboardDocument, key: Key) {
  return Object.fromEntries((doc.screens[0]?.nodes ?? []).map((node) => [node.id, node[key]]));
}
