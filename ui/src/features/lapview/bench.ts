/** The study bench: panels placed freely on a canvas 1,200 units wide. */
import { isRecord } from "@/base/json";
import { isFiniteNumber } from "@/base/numbers";
import type { Position } from "@/boxes/rect";
import { resizeBox, type Handle } from "@/boxes/resizing";
import {
  DEFAULT_TRACK_LAYOUT,
  GRID_COLUMNS,
  PANEL_SIZES,
  readPanelContent,
  readTrackLayout,
  type PanelContent,
  type PanelType,
} from "@/settings/trackLayout";

export const BENCH_WIDTH = 1200;
export const BENCH_MAX_HEIGHT = 6000;
const MAX_PANELS = 40;
const MAX_ID_LENGTH = 40;
const GAP = 10;
const COLUMN = (BENCH_WIDTH - 110) / GRID_COLUMNS;
const ROW = 50;

export const PANEL_TYPES = ["laps", "map", "chart", "minimap", "gg"] as const satisfies PanelType[];

export type BenchPanel = PanelContent & { id: string; x: number; y: number; w: number; h: number };

/** The grid's smallest sizes in bench units. */
export const MIN_SIZE: Record<PanelType, { w: number; h: number }> = Object.fromEntries(
  PANEL_TYPES.map((type) => {
    const { minW, minH } = PANEL_SIZES[type];
    return [type, { w: Math.round(minW * (COLUMN + GAP) - GAP), h: ROW * minH + GAP * (minH - 1) }];
  }),
) as Record<PanelType, { w: number; h: number }>;

const NEW_PANEL: Record<PanelType, PanelContent & { w: number; h: number }> = {
  laps: { type: "laps", w: 290, h: 290 },
  map: { type: "map", laps: "both", lines: "styles", w: 590, h: 470 },
  chart: { type: "chart", channel: "speed", strips: true, w: 1200, h: 230 },
  minimap: { type: "minimap", w: 290, h: 230 },
  gg: { type: "gg", w: 290, h: 290 },
};

export function clampPanel(panel: BenchPanel): BenchPanel {
  const min = MIN_SIZE[panel.type];
  const w = Math.min(BENCH_WIDTH, Math.max(min.w, Math.round(panel.w)));
  const h = Math.min(BENCH_MAX_HEIGHT, Math.max(min.h, Math.round(panel.h)));
  return {
    ...panel,
    w,
    h,
    x: Math.min(BENCH_WIDTH - w, Math.max(0, Math.round(panel.x))),
    y: Math.min(BENCH_MAX_HEIGHT - h, Math.max(0, Math.round(panel.y))),
  };
}

/**
 * A panel pulled by one of its handles. On a grid the right and bottom edges always land on it,
 * the left and top ones when the handle moved them.
 */
export function resizePanel(
  panel: BenchPanel,
  handle: Handle,
  offset: Position,
  { grid, keepAspect }: { grid: number; keepAspect: boolean },
): BenchPanel {
  const min = MIN_SIZE[panel.type];
  const rect = resizeBox(
    { x: panel.x, y: panel.y, width: panel.w, height: panel.h },
    handle,
    offset,
    {
      min: { width: min.w, height: min.h },
      grid,
      keepAspect,
      snapEnds: true,
    },
  );
  return clampPanel({ ...panel, x: rect.x, y: rect.y, w: rect.width, h: rect.height });
}

/** Flows the older grid layout through its twelve columns, as it was once shown. */
export function benchOfGrid(layout: ReturnType<typeof readTrackLayout>): BenchPanel[] {
  const taken: boolean[][] = [];
  const free = (column: number, row: number, w: number, h: number) => {
    for (let r = row; r < row + h; r++) {
      for (let c = column; c < column + w; c++) {
        if (taken[r]?.[c]) {
          return false;
        }
      }
    }
    return true;
  };
  return layout.map(({ w: columns, h: rows, ...panel }) => {
    const w = Math.min(GRID_COLUMNS, columns);
    let row = 0;
    let column = 0;
    for (; ; row++) {
      column =
        Array.from({ length: GRID_COLUMNS - w + 1 }, (_, c) => c).find((c) =>
          free(c, row, w, rows),
        ) ?? -1;
      if (column >= 0) {
        break;
      }
    }
    for (let r = row; r < row + rows; r++) {
      for (let c = column; c < column + w; c++) {
        (taken[r] ??= [])[c] = true;
      }
    }
    const x = Math.round(column * (COLUMN + GAP));
    const right = Math.round((column + w) * (COLUMN + GAP) - GAP);
    return clampPanel({
      ...panel,
      x,
      y: (ROW + GAP) * row,
      w: right - x,
      h: ROW * rows + GAP * (rows - 1),
    } as BenchPanel);
  });
}

export const DEFAULT_BENCH: readonly BenchPanel[] = benchOfGrid(DEFAULT_TRACK_LAYOUT);

/** The stored bench; null when nothing usable is stored. */
export function readBench(stored: unknown): BenchPanel[] | null {
  if (!Array.isArray(stored)) {
    return null;
  }
  const panels: BenchPanel[] = [];
  for (const entry of stored.slice(0, MAX_PANELS)) {
    const content = isRecord(entry) ? readPanelContent(entry) : null;
    if (!isRecord(entry) || !content) {
      continue;
    }
    let id = (typeof entry.id === "string" && entry.id.slice(0, MAX_ID_LENGTH)) || content.type;
    while (panels.some((panel) => panel.id === id)) {
      id += "+";
    }
    const size = NEW_PANEL[content.type];
    const number = (value: unknown, fallback: number) => (isFiniteNumber(value) ? value : fallback);
    panels.push(
      clampPanel({
        ...content,
        id,
        x: number(entry.x, 0),
        y: number(entry.y, 0),
        w: number(entry.w, size.w),
        h: number(entry.h, size.h),
      } as BenchPanel),
    );
  }
  return panels.length > 0 ? panels : null;
}

/** The user's bench, else the older grid layout, else the default. */
export function benchOfSettings(bench: unknown, layout: unknown): BenchPanel[] {
  return readBench(bench) ?? benchOfGrid(readTrackLayout(layout));
}

export function lowestBottom(panels: readonly BenchPanel[]): number {
  return panels.reduce((bottom, panel) => Math.max(bottom, panel.y + panel.h), 0);
}

/** The type and the first number from 2 that no panel has: map2, map3… */
export function newPanelId(panels: readonly BenchPanel[], type: PanelType): string {
  let number = 2;
  while (panels.some((panel) => panel.id === `${type}${number}`)) {
    number++;
  }
  return `${type}${number}`;
}

/** A new panel of the type; by default under the lowest one. */
export function newPanel(
  panels: readonly BenchPanel[],
  type: PanelType,
  at?: { x: number; y: number },
): BenchPanel {
  const bottom = lowestBottom(panels);
  const place = at ?? { x: 0, y: panels.length > 0 ? bottom + GAP : 0 };
  return clampPanel({ ...NEW_PANEL[type], id: newPanelId(panels, type), ...place } as BenchPanel);
}

/** Narrow windows and small touch screens get the panels one under another. */
export const STACK_BELOW_PX = 820;
export const STACK_TOUCH_BELOW_PX = 560;
