/**
 * A lap's line on the map, cut into runs of equal pedal phase. The runs are built in pixels of the
 * rotated and scaled map without its offset, so the line's patterns keep their size on screen, and
 * are built again only when the zoom or the rotation changes: following a car only moves them.
 */
import type { Rect } from "@/boxes/rect";
import { drawDot } from "@/charts/shapes";
import { Stamps } from "@/charts/stamps";
import type { Point } from "@/trackmap/geometry";
import { worldPath } from "@/trackmap/worldPen";
import {
  PHASE_BRAKE,
  PHASE_COAST,
  PHASE_THROTTLE,
  PHASE_UNKNOWN,
  type PreparedTrace,
} from "./trace";

/** Points closer than this on screen add nothing to a line. */
const MIN_STEP_PX = 0.75;
const ZIGZAG_AMPLITUDE_PX = 3.4;
const ZIGZAG_WAVE_PX = 7;
const PATTERN_WIDTH_PX = 1.6;
const DOT_WIDTH_PX = 3;
const DOT_GAP_PX = 9;

export type LineMode = "styles" | "colors" | "plain";

export interface LapLines {
  whole: Path2D;
  /** By phase: coast, throttle, brake. */
  runs: [Path2D, Path2D, Path2D];
  zigzag: Path2D;
}

type Pixel = [number, number];

function zigzagAlong(path: Path2D, run: readonly Pixel[]): void {
  let travelled = 0;
  let nextTurn = ZIGZAG_WAVE_PX / 2;
  let side = 1;
  let [fromX, fromY] = run[0] ?? [0, 0];
  path.moveTo(fromX, fromY);
  for (const [toX, toY] of run.slice(1)) {
    const length = Math.hypot(toX - fromX, toY - fromY);
    if (length === 0) {
      continue;
    }
    const [normalX, normalY] = [-(toY - fromY) / length, (toX - fromX) / length];
    while (nextTurn <= travelled + length) {
      const share = (nextTurn - travelled) / length;
      const x = fromX + (toX - fromX) * share + normalX * ZIGZAG_AMPLITUDE_PX * side;
      const y = fromY + (toY - fromY) * share + normalY * ZIGZAG_AMPLITUDE_PX * side;
      path.lineTo(x, y);
      side = -side;
      nextTurn += ZIGZAG_WAVE_PX / 2;
    }
    travelled += length;
    [fromX, fromY] = [toX, toY];
  }
  path.lineTo(fromX, fromY);
}

function buildLines(trace: PreparedTrace, matrix: readonly number[]): LapLines {
  const [a, b, c, d] = matrix as [number, number, number, number];
  const { x, z, phase } = trace;
  const lines: LapLines = {
    whole: new Path2D(),
    runs: [new Path2D(), new Path2D(), new Path2D()],
    zigzag: new Path2D(),
  };
  if (!x || !z) {
    return lines;
  }
  let run: Pixel[] = [];
  let runPhase = PHASE_UNKNOWN;
  let last: Pixel | null = null;
  const closeRun = () => {
    if (run.length >= 2 && runPhase !== PHASE_UNKNOWN) {
      const path = lines.runs[runPhase as 0 | 1 | 2];
      run.forEach((pixel, index) => (index === 0 ? path.moveTo(...pixel) : path.lineTo(...pixel)));
      if (runPhase === PHASE_BRAKE) {
        zigzagAlong(lines.zigzag, run);
      }
    }
  };
  for (let index = 0; index < x.length; index++) {
    const [worldX, worldZ] = [x[index] ?? NaN, z[index] ?? NaN];
    if (!Number.isFinite(worldX) || !Number.isFinite(worldZ)) {
      closeRun();
      run = [];
      last = null;
      continue;
    }
    const pixel: Pixel = [a * worldX + c * worldZ, b * worldX + d * worldZ];
    const changes = phase[index] !== runPhase;
    if (!changes && last && Math.hypot(pixel[0] - last[0], pixel[1] - last[1]) < MIN_STEP_PX) {
      continue;
    }
    if (last) {
      lines.whole.lineTo(...pixel);
    } else {
      lines.whole.moveTo(...pixel);
    }
    if (changes) {
      closeRun();
      // The new run starts where the old one ended, so the line has no holes.
      run = last ? [last, pixel] : [pixel];
      runPhase = phase[index] ?? PHASE_UNKNOWN;
    } else {
      run.push(pixel);
    }
    last = pixel;
  }
  closeRun();
  return lines;
}

const built = new WeakMap<PreparedTrace, { key: string; lines: LapLines }>();

export function lapLines(trace: PreparedTrace, matrix: readonly number[]): LapLines {
  const key = matrix.slice(0, 4).join(",");
  let entry = built.get(trace);
  if (entry?.key !== key) {
    entry = { key, lines: buildLines(trace, matrix) };
    built.set(trace, entry);
  }
  return entry.lines;
}

export interface PhaseColors {
  brake: string;
  coast: string;
  throttle: string;
}

/** Draws the lines with the context's origin at the map's offset. */
export function strokeLap(
  context: CanvasRenderingContext2D,
  lines: LapLines,
  mode: LineMode,
  color: string,
  phaseColors: PhaseColors,
  widthPx: number,
): void {
  context.save();
  context.lineCap = "round";
  context.lineJoin = "round";
  const stroke = (path: Path2D, strokeColor: string, width: number, dash: number[] = []) => {
    context.strokeStyle = strokeColor;
    context.lineWidth = width;
    context.setLineDash(dash);
    context.stroke(path);
  };
  if (mode === "plain") {
    stroke(lines.whole, color, widthPx);
  } else if (mode === "colors") {
    stroke(lines.whole, color, widthPx + 2);
    stroke(lines.runs[PHASE_COAST], phaseColors.coast, widthPx);
    stroke(lines.runs[PHASE_THROTTLE], phaseColors.throttle, widthPx);
    stroke(lines.runs[PHASE_BRAKE], phaseColors.brake, widthPx);
  } else {
    stroke(lines.runs[PHASE_THROTTLE], color, PATTERN_WIDTH_PX);
    stroke(lines.zigzag, color, PATTERN_WIDTH_PX);
    stroke(lines.runs[PHASE_COAST], color, DOT_WIDTH_PX, [0.01, DOT_GAP_PX]);
  }
  context.restore();
}

const worldLines = new WeakMap<PreparedTrace, Path2D>();

/** The whole line in world metres, for drawing under any projection. */
export function worldLine(trace: PreparedTrace): Path2D {
  let path = worldLines.get(trace);
  if (!path) {
    const points: Point[] = [];
    const { x, z } = trace;
    for (let index = 0; x && z && index < x.length; index++) {
      if (Number.isFinite(x[index]) && Number.isFinite(z[index])) {
        points.push([x[index] ?? NaN, z[index] ?? NaN]);
      }
    }
    path = worldPath([points]);
    worldLines.set(trace, path);
  }
  return path;
}

const CAR_RADIUS_PX = 8;
const SMALL_CAR_RADIUS_PX = 5;
const CAR_OUTLINE_PX = 2;
const cars = new Stamps(CAR_RADIUS_PX + CAR_OUTLINE_PX);

export function drawCar(
  context: CanvasRenderingContext2D,
  [x, y]: Point,
  color: string,
  outline: string,
  letter?: string,
): Rect {
  return cars.stamp(context, `${color}|${outline}|${letter ?? ""}`, x, y, (pen) => {
    drawDot(pen, 0, 0, {
      radius: letter ? CAR_RADIUS_PX : SMALL_CAR_RADIUS_PX,
      fill: color,
      outline,
      outlineWidth: CAR_OUTLINE_PX,
    });
    if (letter) {
      pen.font = "700 10px Inter, system-ui, sans-serif";
      pen.textAlign = "center";
      pen.textBaseline = "middle";
      pen.fillStyle = outline;
      pen.fillText(letter, 0, 0.5);
    }
  });
}
