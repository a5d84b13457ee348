/**
 * The view of a document on the swapped canvas, for a display held the other way round. A screen is
 * rearranged automatically until the user moves something there; from then on it keeps an `alt` map.
 */
import { autoArrange } from "./autoArrange";
import { fitInside, rectOf, sameRect, swapped } from "./geometry";
import { normalizeScreen, updateScreen } from "./normalize";
import { withoutAltLayout } from "./screens";
import { nodesById } from "./tree";
import type {
  AltLayout,
  AltRect,
  DashboardDocument,
  DashboardScreen,
  Size,
  WidgetNode,
} from "./types";

/** Widgets added after the user's arrangement get at least this share of the height. */
const MIN_NEWCOMER_SHARE = 0.3;

export function alternateRects(screen: DashboardScreen, canvas: Size): Map<string, AltRect> {
  const area = swapped(canvas);
  const ids = new Set(screen.nodes.map((node) => node.id));
  const rects = new Map(Object.entries(screen.alt ?? {}).filter(([id]) => ids.has(id)));
  if (rects.size === 0) {
    return autoArrange(screen.nodes, area);
  }
  const bottom = Math.max(...[...rects.values()].map((rect) => rect.y + rect.height));
  const height = Math.max(area.height - bottom, area.height * MIN_NEWCOMER_SHARE);
  const top = Math.round(Math.min(bottom, area.height - height));
  const newcomers = screen.nodes.filter((node) => !rects.has(node.id));
  for (const [id, rect] of autoArrange(newcomers, { width: area.width, height })) {
    rects.set(id, { ...rect, y: rect.y + top });
  }
  return rects;
}

export function alternateScreen(screen: DashboardScreen, canvas: Size): DashboardScreen {
  const rects = alternateRects(screen, canvas);
  const nodes = screen.nodes.map((node) => ({ ...node, ...rects.get(node.id) }));
  return normalizeScreen({ ...screen, nodes }, swapped(canvas));
}

const alternates = new WeakMap<DashboardDocument, DashboardDocument>();

/** Always the same value for the same document. */
export function alternateDocument(doc: DashboardDocument): DashboardDocument {
  let alternate = alternates.get(doc);
  if (!alternate) {
    const screens = doc.screens.map((screen) => alternateScreen(screen, doc.canvas));
    alternate = { ...doc, canvas: swapped(doc.canvas), screens };
    alternates.set(doc, alternate);
  }
  return alternate;
}

function altLayoutOf(nodes: readonly WidgetNode[]): AltLayout {
  return Object.fromEntries(
    nodes.map((node) => [node.id, { ...rectOf(node), ...(node.hidden && { hidden: true }) }]),
  );
}

function wasRearranged(before: DashboardScreen | undefined, after: DashboardScreen): boolean {
  const old = nodesById(before?.nodes ?? []);
  return after.nodes.some((node) => {
    const previous = old.get(node.id);
    return !previous || !sameRect(previous, node) || previous.hidden !== node.hidden;
  });
}

function mergeScreen(
  real: DashboardScreen | undefined,
  before: DashboardScreen | undefined,
  after: DashboardScreen,
  canvas: Size,
): DashboardScreen {
  const realNodes = nodesById(real?.nodes ?? []);
  const shrink = Math.min(canvas.width / canvas.height, canvas.height / canvas.width);
  const nodes = after.nodes.map((node) => {
    const original = realNodes.get(node.id);
    return original
      ? { ...node, ...rectOf(original), hidden: original.hidden }
      : { ...node, ...fitInside({ ...node, x: node.x * shrink, y: node.y * shrink }, canvas) };
  });
  const merged = normalizeScreen({ ...withoutAltLayout(after), nodes }, canvas);
  const keepsOwnLayout = nodes.length > 0 && (real?.alt || wasRearranged(before, after));
  return keepsOwnLayout ? { ...merged, alt: altLayoutOf(after.nodes) } : merged;
}

/** The real document after an edit that turned its alternate view `before` into `after`. */
export function mergeAlternateEdit(
  doc: DashboardDocument,
  before: DashboardDocument,
  after: DashboardDocument,
): DashboardDocument {
  if (after === before) {
    return doc;
  }
  const screens = after.screens.map((screen, index) => {
    const real = doc.screens[index];
    const previous = before.screens[index];
    return real && screen === previous ? real : mergeScreen(real, previous, screen, doc.canvas);
  });
  return { ...after, canvas: doc.canvas, profiles: doc.profiles, screens };
}

/** Hands the screen's other orientation back to the automatic arrangement. */
export function resetAltLayout(doc: DashboardDocument, index: number): DashboardDocument {
  return updateScreen(doc, index, (screen) => (screen.alt ? withoutAltLayout(screen) : screen));
}
