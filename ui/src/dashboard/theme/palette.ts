import { clamp } from "@/base/numbers";
import type { DocumentTheme, FrameMode } from "../document/types";
import { themeById, type PresetPalette } from "./presets";

export interface Palette extends PresetPalette {
  white: string;
  muted: string;
}

/** A document's theme, worked out: everything widgets need to colour themselves. */
export interface DashboardTheme {
  /** Changes whenever anything else here does. */
  key: string;
  palette: Palette;
  radius: number;
  frame: { mode: FrameMode; color: string; width: number };
}

export const DEFAULT_THEME: DocumentTheme = {
  preset: "carbon",
  border: "off",
  borderColor: "",
  borderWidth: 2,
};

export function resolveTheme(documentTheme?: Partial<DocumentTheme>): DashboardTheme {
  const { preset, border, borderColor, borderWidth } = { ...DEFAULT_THEME, ...documentTheme };
  const { palette, radius } = themeById(preset);
  return {
    key: [preset, border, borderColor, borderWidth].join("|"),
    palette: { ...palette, white: palette.fg, muted: palette.label },
    radius,
    frame: {
      mode: border,
      color: borderColor || palette.accent,
      width: clamp(borderWidth || DEFAULT_THEME.borderWidth, 1, 12),
    },
  };
}

let current = resolveTheme();
let publishedKey = "";

/** The theme last applied in this window. */
export function currentTheme(): DashboardTheme {
  return current;
}

/** Makes the theme current and publishes its palette as the `--t-` variables. Answers its key. */
export function applyTheme(documentTheme?: Partial<DocumentTheme>): string {
  const theme = resolveTheme(documentTheme);
  if (theme.key !== publishedKey) {
    current = theme;
    publishedKey = theme.key;
    for (const [name, color] of Object.entries(theme.palette)) {
      document.documentElement.style.setProperty(`--t-${name}`, color);
    }
  }
  return theme.key;
}

/** Turns a token such as "$green" into the palette's colour; any other text stays as it is. */
export function resolveToken(text: string, palette: Palette = current.palette): string {
  const name = text.slice(1);
  return text.startsWith("$") && Object.hasOwn(palette, name)
    ? palette[name as keyof Palette]
    : text;
}

export function resolveTokens(texts: readonly string[], palette?: Palette): string[] {
  return texts.map((text) => resolveToken(text, palette));
}
