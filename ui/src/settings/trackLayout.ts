/** The study bench as earlier versions stored it: panels that flow through a 12-column grid. */
import { isRecord } from "@/base/json";
import { clamp, isFiniteNumber } from "@/base/numbers";

export const MAP_LAPS = ["both", "a", "b"] as const;
export const MAP_LINES = ["styles", "colors", "plain"] as const;
export const CHART_CHANNELS = [
  "speedGap",
  "speed",
  "throttle",
  "brake",
  "gear",
  "rpm",
  "steering",
  "gap",
] as const;

export const GRID_COLUMNS = 12;
export const MAX_PANEL_ROWS = 16;

export const PANEL_SIZES = {
  laps: { minW: 3, minH: 3, w: 3, h: 5 },
  map: { minW: 3, minH: 4, w: 6, h: 8 },
  chart: { minW: 4, minH: 3, w: 12, h: 4 },
  minimap: { minW: 2, minH: 2, w: 3, h: 4 },
  gg: { minW: 2, minH: 3, w: 3, h: 5 },
};

export type PanelType = keyof typeof PANEL_SIZES;

export type PanelContent =
  | { type: "laps" | "minimap" | "gg" }
  | { type: "map"; laps: (typeof MAP_LAPS)[number]; lines: (typeof MAP_LINES)[number] }
  | { type: "chart"; channel: (typeof CHART_CHANNELS)[number]; strips: boolean };

export type LayoutPanel = PanelContent & { id: string; w: number; h: number };

export const DEFAULT_TRACK_LAYOUT: readonly LayoutPanel[] = [
  { id: "laps", type: "laps", w: 3, h: 5 },
  { id: "chart", type: "chart", w: 9, h: 5, channel: "speedGap", strips: true },
  { id: "mini", type: "minimap", w: 3, h: 4 },
  { id: "map", type: "map", w: 9, h: 9, laps: "both", lines: "styles" },
  { id: "gg", type: "gg", w: 3, h: 5 },
];

const MAX_PANELS = 24;
const MAX_ID_LENGTH = 40;

function oneOf<Choice>(choices: readonly Choice[], value: unknown, fallback: Choice): Choice {
  return choices.find((choice) => choice === value) ?? fallback;
}

/** What a stored panel shows; null for a type we do not know. */
export function readPanelContent(stored: Record<string, unknown>): PanelContent | null {
  const { type } = stored;
  switch (type) {
    case "laps":
    case "minimap":
    case "gg":
      return { type };
    case "map":
      return {
        type,
        laps: oneOf(MAP_LAPS, stored.laps, "both"),
        lines: oneOf(MAP_LINES, stored.lines, "styles"),
      };
    case "chart":
      return {
        type,
        channel: oneOf(CHART_CHANNELS, stored.channel, "speed"),
        strips: stored.strips !== false,
      };
    default:
      return null;
  }
}

export function readTrackLayout(stored: unknown): readonly LayoutPanel[] {
  const panels: LayoutPanel[] = [];
  for (const entry of Array.isArray(stored) ? stored.slice(0, MAX_PANELS).filter(isRecord) : []) {
    const content = readPanelContent(entry);
    if (!content) {
      continue;
    }
    let id = (typeof entry.id === "string" && entry.id.slice(0, MAX_ID_LENGTH)) || content.type;
    while (panels.some((panel) => panel.id === id)) {
      id += "+";
    }
    const { minW, minH, w, h } = PANEL_SIZES[content.type];
    panels.push({
      ...content,
      id,
      w: isFiniteNumber(entry.w) ? clamp(Math.round(entry.w), minW, GRID_COLUMNS) : w,
      h: isFiniteNumber(entry.h) ? clamp(Math.round(entry.h), minH, MAX_PANEL_ROWS) : h,
    });
  }
  return panels.length > 0 ? panels : DEFAULT_TRACK_LAYOUT;
}
