/** Operations on whole screens and on the canvas. */
import { roundTo } from "@/base/numbers";
import { isLandscape, limitCanvas, roundRect, scaleRect } from "./geometry";
import { cloneNodes } from "./nodes";
import { mapAllScreens, normalizeNodes, touched, updateScreen } from "./normalize";
import type { AltLayout, DashboardDocument, DashboardScreen, Size, WidgetStyle } from "./types";

const MAX_SCREEN_NAME_LENGTH = 40;
const SCALED_STYLE_KEYS = ["fontSize", "padding", "borderRadius"] as const;

export function renameScreen(doc: DashboardDocument, index: number, name: string) {
  const cut = [...name].slice(0, MAX_SCREEN_NAME_LENGTH).join("");
  return updateScreen(doc, index, (screen) => ({ ...screen, name: cut }));
}

export function replaceScreen(doc: DashboardDocument, index: number, screen: DashboardScreen) {
  return updateScreen(doc, index, () => screen);
}

export function clearScreen(doc: DashboardDocument, index: number) {
  return updateScreen(doc, index, (screen) => ({ ...withoutAltLayout(screen), nodes: [] }));
}

/** The target keeps its own id and name. */
export function copyScreen(doc: DashboardDocument, from: number, to: number) {
  const source = doc.screens[from];
  if (!source || from === to) {
    return doc;
  }
  return updateScreen(doc, to, (target) => ({
    ...withoutAltLayout(target),
    nodes: cloneNodes(source.nodes, 0, 0),
    background: source.background,
  }));
}

export function setScreenBackground(doc: DashboardDocument, index: number, background: string) {
  return updateScreen(doc, index, (screen) => ({ ...screen, background }));
}

export function withoutAltLayout({ alt, ...screen }: DashboardScreen): DashboardScreen {
  return screen;
}

/** The alternate layout lives on the swapped canvas, so the factors swap too. */
function scaleAltLayout(alt: AltLayout, factorX: number, factorY: number): AltLayout {
  return Object.fromEntries(
    Object.entries(alt).map(([id, rect]) => [
      id,
      { ...rect, ...roundRect(scaleRect(rect, factorY, factorX)) },
    ]),
  );
}

/** A screen laid out for the canvas `from`, stretched to the canvas `to`. */
export function scaleScreen(screen: DashboardScreen, from: Size, to: Size): DashboardScreen {
  const factorX = to.width / from.width;
  const factorY = to.height / from.height;
  const nodes = screen.nodes.map((node) => scaleRect(node, factorX, factorY));
  const scaled = { ...withoutAltLayout(screen), nodes: normalizeNodes(nodes, to) };
  return screen.alt && isLandscape(from) === isLandscape(to)
    ? { ...scaled, alt: scaleAltLayout(screen.alt, factorX, factorY) }
    : scaled;
}

function scaleStyle(style: Partial<WidgetStyle>, factor: number): Partial<WidgetStyle> {
  const scaled = { ...style };
  for (const key of SCALED_STYLE_KEYS) {
    const length = style[key];
    if (typeof length === "number") {
      scaled[key] = roundTo(length * factor, 1);
    }
  }
  return scaled;
}

export function resizeCanvas(doc: DashboardDocument, size: Size): DashboardDocument {
  const canvas = limitCanvas(size);
  if (canvas.width === doc.canvas.width && canvas.height === doc.canvas.height) {
    return doc;
  }
  const factor = Math.min(canvas.width / doc.canvas.width, canvas.height / doc.canvas.height);
  const resized = mapAllScreens(doc, (screen) => {
    const nodes = screen.nodes.map((node) => ({ ...node, style: scaleStyle(node.style, factor) }));
    return scaleScreen({ ...screen, nodes }, doc.canvas, canvas);
  });
  return touched({ ...resized, canvas });
}
