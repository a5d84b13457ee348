import { boundingBox, fitInside, rectOf, sameRect } from "./geometry";
import { childrenByParent, isGroup, nodesById, withDescendants } from "./tree";
import type { DashboardDocument, DashboardScreen, Rect, Size, WidgetNode } from "./types";

/** Keeps the node itself when it is already there, so that its widget need not redraw. */
export function placeAt(node: WidgetNode, rect: Rect): WidgetNode {
  return sameRect(node, rect) ? node : { ...node, ...rectOf(rect) };
}

/**
 * What holds after every change: widgets lie inside the canvas on whole pixels, a group is the
 * bounding box of its children, and a group without children is gone.
 */
export function normalizeNodes(nodes: readonly WidgetNode[], canvas: Size): WidgetNode[] {
  const settled = nodesById(
    nodes.map((node) => (isGroup(node) ? node : placeAt(node, fitInside(node, canvas)))),
  );
  const children = childrenByParent(nodes);
  const topLevel = nodes.filter((node) => node.parentId === null || !settled.has(node.parentId));
  const outermostFirst = withDescendants(
    nodes,
    topLevel.map((node) => node.id),
  );
  for (const id of [...outermostFirst].reverse()) {
    const node = settled.get(id);
    if (node && isGroup(node)) {
      const box = boundingBox((children.get(id) ?? []).flatMap(({ id }) => settled.get(id) ?? []));
      if (box) {
        settled.set(id, placeAt(node, box));
      } else {
        settled.delete(id);
      }
    }
  }
  return [...settled.values()];
}

export function normalizeScreen(screen: DashboardScreen, canvas: Size): DashboardScreen {
  return { ...screen, nodes: normalizeNodes(screen.nodes, canvas) };
}

/** Changes every screen of the document, those of its car profiles included. */
export function mapAllScreens(
  doc: DashboardDocument,
  change: (screen: DashboardScreen) => DashboardScreen,
): DashboardDocument {
  return {
    ...doc,
    screens: doc.screens.map(change),
    profiles: doc.profiles.map((profile) => ({ ...profile, screens: profile.screens.map(change) })),
  };
}

export function touched(doc: DashboardDocument): DashboardDocument {
  return { ...doc, updatedAt: Date.now() };
}

/** The document with one screen changed and normalised; the same document if nothing changed. */
export function updateScreen(
  doc: DashboardDocument,
  index: number,
  change: (screen: DashboardScreen) => DashboardScreen,
): DashboardDocument {
  const screen = doc.screens[index];
  const changed = screen && change(screen);
  if (!changed || changed === screen) {
    return doc;
  }
  const screens = [...doc.screens];
  screens[index] = normalizeScreen(changed, doc.canvas);
  return touched({ ...doc, screens });
}

export function updateNodes(
  doc: DashboardDocument,
  index: number,
  change: (nodes: WidgetNode[]) => WidgetNode[],
): DashboardDocument {
  return updateScreen(doc, index, (screen) => {
    const nodes = change(screen.nodes);
    const unchanged =
      nodes.length === screen.nodes.length && nodes.every((node, i) => node === screen.nodes[i]);
    return unchanged ? screen : { ...screen, nodes };
  });
}
