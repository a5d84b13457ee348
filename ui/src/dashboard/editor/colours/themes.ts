/** Choosing a dashboard theme, and what it takes away from single widgets. */
import { isConfigColorKey, setDocumentTheme, STYLE_COLOR_KEYS } from "../../document/recolor";
import type { DashboardDocument, DocumentTheme, FrameMode, WidgetNode } from "../../document/types";
import type { ThemePreset } from "../../theme/presets";
import { DEFAULT_THEME } from "../../theme/palette";
import { widgetType } from "../../widgets/registry";
import { editDocument } from "../editing";

function hasOwnColours(node: WidgetNode): boolean {
  const defaults = widgetType(node.type)?.defaultConfig ?? {};
  return (
    STYLE_COLOR_KEYS.some((key) => key in node.style) ||
    Object.entries(node.config).some(
      ([key, value]) =>
        isConfigColorKey(key) && JSON.stringify(value) !== JSON.stringify(defaults[key]),
    )
  );
}

/** How many widgets, on every screen, have colours of their own. */
export function ownColourCount(doc: DashboardDocument): number {
  return doc.screens.flatMap((screen) => screen.nodes).filter(hasOwnColours).length;
}

export function chooseTheme(preset: ThemePreset, stripColours: boolean): void {
  const theme: DocumentTheme = {
    preset: preset.id,
    border: preset.border,
    borderWidth: preset.borderWidth,
    borderColor: "",
  };
  editDocument("theme", (doc) => setDocumentTheme(doc, theme, stripColours));
}

export function setFrame(
  frame: Partial<Pick<DocumentTheme, "border" | "borderColor" | "borderWidth">>,
) {
  editDocument(
    "theme frame",
    (doc) => ({
      ...doc,
      theme: { ...DEFAULT_THEME, ...doc.theme, ...frame },
      updatedAt: Date.now(),
    }),
    "theme-frame",
  );
}

export type { FrameMode };
