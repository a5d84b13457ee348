import { mapAllScreens, touched } from "./normalize";
import type { DashboardDocument, DocumentTheme, WidgetNode } from "./types";

export const STYLE_COLOR_KEYS: readonly string[] = [
  "textColor",
  "valueColor",
  "labelColor",
  "background",
  "backgroundOpacity",
  "borderColor",
  "borderWidth",
  "glowColor",
];

export function isConfigColorKey(key: string): boolean {
  return /(colou?rs?|background|stops)$/i.test(key);
}

/** The node without any colour of its own, so that the theme shows. */
export function withoutOwnColors(node: WidgetNode): WidgetNode {
  const style = Object.entries(node.style).filter(([key]) => !STYLE_COLOR_KEYS.includes(key));
  const config = Object.entries(node.config).filter(([key]) => !isConfigColorKey(key));
  return { ...node, style: Object.fromEntries(style), config: Object.fromEntries(config) };
}

/** Sets the theme and lets its screen colour show; `stripColors` does the same for the widgets. */
export function setDocumentTheme(
  doc: DashboardDocument,
  theme: DocumentTheme,
  stripColors: boolean,
) {
  const recolored = mapAllScreens(doc, (screen) => ({
    ...screen,
    background: "",
    nodes: stripColors ? screen.nodes.map(withoutOwnColors) : screen.nodes,
  }));
  return touched({ ...recolored, theme });
}
