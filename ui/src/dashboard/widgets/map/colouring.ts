/** What each mode of the map lays over the track's line. */
import { clamp } from "@/base/numbers";
import type { ReferenceTracePoint } from "@/telemetry/records";
import type { Point } from "@/trackmap/geometry";
import { colourRamp } from "../../theme/color";
import type { Palette } from "../../theme/palette";
import type { MapOptions } from "./options";
import type { Crumb } from "./trail";

/** Lines of one colour, to be stroked together. */
export interface Stroke {
  color: string;
  widthPx: number;
  lines: Point[][];
}

const CLASSES = 16;
const FULL_PEDAL = 255;
const MIN_BRAKE = 5;
const GEAR_COLORS = [
  "#555",
  "#3d8bff",
  "#2fd46b",
  "#9be15d",
  "#ffe45c",
  "#ffb020",
  "#ff7a45",
  "#ff453a",
  "#bf7bff",
];
const SURFACE_COLORS = [
  ["kerb", "#d33a3a"],
  ["offTrack", "#2f8f3a"],
] as const;

/** Few distinct colours make long runs, and so few strokes. */
function classColors(stops: string[]): (fraction: number) => string | undefined {
  const colors = Array.from({ length: CLASSES }, (_, index) =>
    colourRamp((index + 0.5) / CLASSES, stops, ""),
  );
  return (fraction) => colors[clamp(Math.floor(fraction * CLASSES), 0, CLASSES - 1)];
}

/** Each step takes the colour of the item it leads to; a step without a colour is left out. */
function inRuns<Item>(
  items: readonly Item[],
  pointOf: (item: Item) => Point,
  colorOf: (item: Item) => string | undefined,
  widthPx: number,
): Stroke[] {
  const strokes = new Map<string, Stroke>();
  let previous: { point: Point; color?: string } | undefined;
  for (const item of items) {
    const point = pointOf(item);
    const color = previous && colorOf(item);
    if (previous && color) {
      const stroke = strokes.get(color) ?? { color, widthPx, lines: [] };
      strokes.set(color, stroke);
      if (color !== previous.color) {
        stroke.lines.push([previous.point]);
      }
      stroke.lines.at(-1)?.push(point);
    }
    previous = { point, color };
  }
  return [...strokes.values()];
}

export function referenceStrokes(
  trace: readonly ReferenceTracePoint[],
  { mode, lineWidth }: MapOptions,
  palette: Palette,
): Stroke[] {
  const coloured = (
    colorOf: (point: ReferenceTracePoint) => string | undefined,
    widthPx = 0.7 * lineWidth,
  ) => inRuns(trace, ({ x, z }) => [x, z], colorOf, widthPx);
  switch (mode) {
    case "speed": {
      const topSpeed = trace.reduce((top, { speed }) => Math.max(top, speed), 1);
      const colorAt = classColors([palette.blue, palette.green, palette.amber, palette.red]);
      return coloured(({ speed }) => colorAt(speed / topSpeed));
    }
    case "throttle": {
      const colorAt = classColors([palette.track, "#1d5e38", palette.green]);
      return coloured(({ throttle }) => colorAt(throttle / FULL_PEDAL));
    }
    case "brake": {
      const colorAt = classColors(["#6b2522", palette.red]);
      return coloured(({ brake }) => (brake > MIN_BRAKE ? colorAt(brake / FULL_PEDAL) : undefined));
    }
    case "gear":
      return coloured(({ gear }) => GEAR_COLORS[gear] ?? palette.fg);
    case "reference":
      return coloured(() => palette.purple, Math.max(1.5, 0.35 * lineWidth));
    default:
      return [];
  }
}

export const MODES_WITH_TRAIL: readonly MapOptions["mode"][] = [
  "trail",
  "delta",
  "surface",
  "reference",
];

/** A stroke of the trail, with its lines also as one path in world metres. */
export interface TrailStroke extends Stroke {
  path: Path2D;
}

/** How each crumb of a trail is coloured: the step that leads to it, or a dot on it. */
function trailLook({ mode, lineWidth, markerColor }: MapOptions, palette: Palette) {
  const paceColor = ({ deltaMs }: Crumb) =>
    deltaMs > 0 ? palette.red : deltaMs <= 0 ? palette.green : palette.dim;
  switch (mode) {
    case "trail":
      return { colorOf: () => markerColor, widthPx: Math.max(1.5, 0.4 * lineWidth) };
    case "reference":
      return { colorOf: () => palette.fg, widthPx: Math.max(1.5, 0.35 * lineWidth) };
    case "delta":
      return { colorOf: paceColor, widthPx: 0.6 * lineWidth };
    case "surface":
      // A line of next to no length with round ends is a dot.
      return { dots: true, widthPx: 2 * Math.max(2, 0.35 * lineWidth) };
    default:
      return null;
  }
}

/**
 * The lap's trail in runs of one colour, kept up to date crumb by crumb: a lap holds thousands of
 * crumbs, and building all its strokes again for each new one would cost time and memory in
 * proportion to all that has been driven. What it holds is what `trailStrokes` builds whole.
 */
export class GrowingTrail {
  strokes: TrailStroke[] = [];
  private readonly look: ReturnType<typeof trailLook>;
  private head: Crumb | undefined;
  private count = 0;
  private last: { point: Point; color: string | undefined } | undefined;

  constructor(options: MapOptions, palette: Palette) {
    this.look = trailLook(options, palette);
    this.restart();
  }

  /** Takes in the crumbs added since the last call; starts again when the oldest ones are gone. */
  follow(crumbs: readonly Crumb[]): void {
    if (crumbs[0] !== this.head || crumbs.length < this.count) {
      this.restart();
      this.head = crumbs[0];
    }
    for (; this.count < crumbs.length; this.count++) {
      const crumb = crumbs[this.count];
      if (crumb) {
        this.add(crumb);
      }
    }
  }

  private restart(): void {
    const { look } = this;
    this.strokes =
      look && "dots" in look
        ? SURFACE_COLORS.map(([, color]) => newStroke(color, look.widthPx))
        : [];
    this.count = 0;
    this.last = undefined;
  }

  private add(crumb: Crumb): void {
    const { look, last } = this;
    if (!look) {
      return;
    }
    const { at } = crumb;
    if ("dots" in look) {
      const stroke =
        this.strokes[SURFACE_COLORS.findIndex(([surface]) => surface === crumb.surface)];
      stroke?.lines.push([at, [at[0] + 0.01, at[1]]]);
      stroke?.path.moveTo(at[0], at[1]);
      stroke?.path.lineTo(at[0] + 0.01, at[1]);
      return;
    }
    // Each step takes the colour of the crumb it leads to.
    const color = last && look.colorOf(crumb);
    if (last && color) {
      let stroke = this.strokes.find((known) => known.color === color);
      if (!stroke) {
        stroke = newStroke(color, look.widthPx);
        this.strokes.push(stroke);
      }
      if (color !== last.color) {
        stroke.lines.push([last.point]);
        stroke.path.moveTo(last.point[0], last.point[1]);
      }
      stroke.lines.at(-1)?.push(at);
      stroke.path.lineTo(at[0], at[1]);
    }
    this.last = { point: at, color };
  }
}

function newStroke(color: string, widthPx: number): TrailStroke {
  return { color, widthPx, lines: [], path: new Path2D() };
}

/** The whole trail of these crumbs. */
export function trailStrokes(
  crumbs: readonly Crumb[],
  options: MapOptions,
  palette: Palette,
): TrailStroke[] {
  const trail = new GrowingTrail(options, palette);
  trail.follow(crumbs);
  return trail.strokes;
}
