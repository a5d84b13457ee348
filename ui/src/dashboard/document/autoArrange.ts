/** Reflows a screen's widgets line by line, in reading order, to fill an area of another shape. */
import { mapRect } from "./geometry";
import { childrenByParent } from "./tree";
import type { Rect, Size, WidgetNode } from "./types";

const MARGIN_SHARE = 0.02;
/** Room left at the top of a portrait area for a phone's status bar and camera. */
const TOP_RESERVE_SHARE = 0.045;
/** Wider widgets keep their height when they are narrowed, so that they stay readable. */
const MAX_KEPT_ASPECT = 2.5;
/** Wider widgets, such as shift lights, get a line of their own and are never stretched. */
const STRIP_ASPECT = 6;
const MIN_SCALE = 0.05;
const MAX_SCALE = 1.25;
const SCALE_SEARCH_STEPS = 24;
const MAX_STRETCH = 1.6;

/** A top-level node, which takes its descendants along, at the size it has in the flow. */
interface Tile extends Size {
  node: WidgetNode;
}

interface Line extends Size {
  tiles: Tile[];
  isStrip: boolean;
}

function aspect(size: Size): number {
  return size.width / Math.max(1, size.height);
}

function sum(values: number[]): number {
  return values.reduce((total, value) => total + value, 0);
}

function inReadingOrder(nodes: readonly WidgetNode[]): WidgetNode[] {
  const rows: WidgetNode[][] = [];
  let rowBottom = -Infinity;
  for (const node of [...nodes].sort((a, b) => a.y - b.y || a.x - b.x)) {
    if (node.y + node.height / 2 >= rowBottom) {
      rows.push([]);
    }
    rows.at(-1)?.push(node);
    rowBottom = Math.max(rowBottom, node.y + node.height);
  }
  return rows.flatMap((row) => row.sort((a, b) => a.x - b.x));
}

function tileAt(node: WidgetNode, scale: number, usableWidth: number): Tile {
  const width = Math.min(node.width * scale, usableWidth);
  const heightScale = aspect(node) <= MAX_KEPT_ASPECT ? width / node.width : scale;
  return { node, width, height: node.height * heightScale };
}

function flow(nodes: WidgetNode[], scale: number, usableWidth: number, gap: number): Line[] {
  const lines: Line[] = [];
  for (const node of nodes) {
    const tile = tileAt(node, scale, usableWidth);
    const isStrip = aspect(node) > STRIP_ASPECT;
    const line = lines.at(-1);
    if (!line || isStrip || line.isStrip || line.width + gap + tile.width > usableWidth + 0.5) {
      lines.push({ tiles: [tile], isStrip, width: tile.width, height: tile.height });
    } else {
      line.tiles.push(tile);
      line.width += gap + tile.width;
      line.height = Math.max(line.height, tile.height);
    }
  }
  return lines;
}

function flowHeight(lines: Line[], gap: number): number {
  return sum(lines.map((line) => line.height)) + gap * Math.max(0, lines.length - 1);
}

function largestScale(fits: (scale: number) => boolean): number {
  if (fits(MAX_SCALE)) {
    return MAX_SCALE;
  }
  let low = MIN_SCALE;
  let high = MAX_SCALE;
  for (let step = 0; step < SCALE_SEARCH_STEPS; step++) {
    const middle = (low + high) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

/** The box of every top-level node once the lines are stretched to fill `usable`. */
function placeLines(lines: Line[], usable: Rect, gap: number): Map<WidgetNode, Rect> {
  const stretchable = sum(lines.map((line) => (line.isStrip ? 0 : line.height)));
  const spare = Math.max(0, usable.height - flowHeight(lines, gap));
  const stretch = stretchable > 0 ? Math.min(MAX_STRETCH, 1 + spare / stretchable) : 1;
  const boxes = new Map<WidgetNode, Rect>();
  let y = usable.y;
  for (const line of lines) {
    const gaps = gap * (line.tiles.length - 1);
    const widen = line.isStrip ? 1 : (usable.width - gaps) / (line.width - gaps);
    const height = line.isStrip ? line.height : line.height * stretch;
    let x = usable.x + (line.isStrip ? (usable.width - line.width) / 2 : 0);
    for (const tile of line.tiles) {
      boxes.set(tile.node, { x, y, width: tile.width * widen, height });
      x += tile.width * widen + gap;
    }
    y += height + gap;
  }
  return boxes;
}

/** A rectangle inside `area` for each of the nodes. A group moves and scales as one. */
export function autoArrange(nodes: readonly WidgetNode[], area: Size): Map<string, Rect> {
  const gap = Math.round(Math.min(area.width, area.height) * MARGIN_SHARE);
  const reserve = area.height > area.width ? Math.round(area.height * TOP_RESERVE_SHARE) : 0;
  const usable = {
    x: gap,
    y: gap + reserve,
    width: area.width - 2 * gap,
    height: area.height - 2 * gap - reserve,
  };
  const ids = new Set<string | null>(nodes.map((node) => node.id));
  const topLevel = inReadingOrder(nodes.filter((node) => !ids.has(node.parentId)));
  const linesAt = (scale: number) => flow(topLevel, scale, usable.width, gap);
  const scale = largestScale((tried) => flowHeight(linesAt(tried), gap) <= usable.height);

  const children = childrenByParent(nodes);
  const rects = new Map<string, Rect>();
  for (const [top, box] of placeLines(linesAt(scale), usable, gap)) {
    const members = [top];
    for (const member of members) {
      rects.set(member.id, mapRect(member, top, box));
      members.push(...(children.get(member.id) ?? []));
    }
  }
  return rects;
}
