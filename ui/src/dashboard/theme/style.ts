import { clamp } from "@/base/numbers";
import { channelById } from "@/telemetry/registry";
import type { WidgetNode, WidgetStyle } from "../document/types";
import type { WidgetType } from "../widgets/catalogue/widgetType";
import { primaryChannel } from "../widgets/registry";
import { currentTheme, resolveToken, type DashboardTheme, type Palette } from "./palette";

/** What the editor offers for each numeric style; a stored value is drawn within it. */
export const STYLE_RANGES = {
  fontSize: { min: 6, max: 600 },
  lineHeight: { min: 0.5, max: 3 },
  backgroundOpacity: { min: 0, max: 1 },
  opacity: { min: 0, max: 1 },
  borderWidth: { min: 0, max: 40 },
  borderRadius: { min: 0, max: 500 },
  shadow: { min: 0, max: 100 },
  glow: { min: 0, max: 100 },
  padding: { min: 0, max: 200 },
} as const;

const RANGED_KEYS = Object.keys(STYLE_RANGES) as (keyof typeof STYLE_RANGES)[];
const COLOR_KEYS = [
  "textColor",
  "valueColor",
  "labelColor",
  "background",
  "borderColor",
  "glowColor",
] as const;

const CATEGORY_COLORS: [keyof Palette, string[]][] = [
  ["red", ["RPM", "Gear", "Engine", "Transmission"]],
  ["blue", ["Speed", "Motion", "G-Force", "Road", "Suspension", "Steering"]],
  ["purple", ["Timing", "Delta", "Session", "Analytics"]],
  ["amber", ["Fuel", "Strategy"]],
  ["green", ["Tires", "Surface"]],
];

/** These say nothing about the data shown, so their widgets go by their channel's category. */
const MIXED_CATEGORIES = [
  "Essentials",
  "Charts",
  "Extended",
  "Generic",
  "Diagnostics",
  "Analytics",
  "Vehicle",
  "Flags",
];

export function categoryColour(category: string, palette: Palette): string | null {
  if (category === "Decoration") {
    return null;
  }
  return palette[
    CATEGORY_COLORS.find(([, categories]) => categories.includes(category))?.[0] ?? "accent"
  ];
}

/** The colour of the frame that the theme draws around a node, if it draws one. */
export function frameColour(
  type: WidgetType,
  node: WidgetNode,
  theme = currentTheme(),
): string | null {
  if (theme.frame.mode === "off" || type.category === "Decoration") {
    return null;
  }
  if (theme.frame.mode === "accent") {
    return theme.frame.color;
  }
  const channel = MIXED_CATEGORIES.includes(type.category)
    ? channelById(primaryChannel(type, node.config))
    : undefined;
  return categoryColour(channel?.category ?? type.category, theme.palette);
}

export function themeStyle({ palette, radius }: DashboardTheme): WidgetStyle {
  return {
    fontFamily: "Barlow Condensed",
    fontSize: null,
    fontWeight: 600,
    letterSpacing: 0,
    lineHeight: 1,
    textAlign: "center",
    textTransform: "none",
    textColor: palette.text,
    valueColor: palette.value,
    labelColor: palette.label,
    background: palette.panel,
    backgroundOpacity: 1,
    borderColor: palette.border,
    borderWidth: 1,
    borderRadius: radius,
    shadow: 0,
    glow: 0,
    glowColor: palette.accent,
    padding: 10,
    opacity: 1,
  };
}

/** The theme, then the type's own style, then the theme's frame, and last the node's overrides. */
export function resolveStyle(
  type: WidgetType,
  node: WidgetNode,
  theme = currentTheme(),
): WidgetStyle {
  const frame = frameColour(type, node, theme);
  const defaults = {
    ...themeStyle(theme),
    ...type.defaultStyle,
    ...(frame && { borderColor: frame, borderWidth: theme.frame.width }),
  };
  const style = { ...defaults, ...node.style };
  for (const key of COLOR_KEYS) {
    style[key] = resolveToken(style[key] || defaults[key], theme.palette);
  }
  for (const key of RANGED_KEYS) {
    const value = style[key];
    if (value !== null) {
      style[key] = clamp(value, STYLE_RANGES[key].min, STYLE_RANGES[key].max);
    }
  }
  return style;
}
