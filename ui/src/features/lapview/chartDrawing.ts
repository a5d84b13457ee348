/** The lap chart on its canvas: the kept part drawn from the samples, and the replay's cursors. */
import { snapToScreen, type Mark } from "@/charts/layers";
import { bandScale, traceSeries } from "@/charts/series";
import { phaseColumns, type ChartSamples } from "./chartSamples";
import {
  gapScale,
  isZoomed,
  niceStep,
  valueScale,
  type ChartChannel,
  type ChartWindow,
} from "./chartWindow";
import type { LapStudy } from "./study";
import { PHASE_BRAKE, PHASE_COAST, PHASE_THROTTLE, PHASE_UNKNOWN, type Head } from "./trace";

const LEFT_PX = 16;
const RIGHT_PX = 6;
const TOP_PX = 6;
const STRIPS_TWO_PX = 25;
const STRIPS_ONE_PX = 14;
const VALUES_SHARE = 0.7;
const SPLIT_PX = 6;
const TICK_SPACING_PX = 110;

export interface ChartOptions {
  channel: ChartChannel;
  strips: boolean;
}

export interface Layout {
  left: number;
  right: number;
  top: number;
  height: number;
  strips: number;
  width: number;
}

export function layoutOf(width: number, height: number, strips: boolean, single: boolean): Layout {
  const band = strips ? (single ? STRIPS_ONE_PX : STRIPS_TWO_PX) : 0;
  return {
    left: LEFT_PX,
    right: width - RIGHT_PX,
    top: TOP_PX,
    height: height - TOP_PX - band - 4,
    strips: band,
    width: width - LEFT_PX - RIGHT_PX,
  };
}

function drawStripRun(
  context: CanvasRenderingContext2D,
  phase: number,
  fromX: number,
  toX: number,
  middle: number,
  color: string,
) {
  const scale = 0.9;
  context.strokeStyle = color;
  context.lineWidth = 1.6 * scale;
  context.setLineDash([]);
  context.beginPath();
  if (phase === PHASE_THROTTLE) {
    context.moveTo(fromX, middle);
    context.lineTo(toX, middle);
  } else if (phase === PHASE_BRAKE) {
    const half = 3.5 * scale;
    let side = 1;
    context.moveTo(fromX, middle);
    for (let x = fromX + half; x < toX; x += half) {
      context.lineTo(x, middle + 3.4 * scale * side);
      side = -side;
    }
    context.lineTo(toX, middle);
  } else if (phase === PHASE_COAST) {
    context.lineWidth = 3 * scale;
    context.setLineDash([0.01, 9 * scale]);
    context.moveTo(fromX, middle);
    context.lineTo(toX, middle);
  }
  context.stroke();
  context.setLineDash([]);
}

export function drawChart(
  context: CanvasRenderingContext2D,
  study: LapStudy,
  samples: ChartSamples,
  channel: ChartChannel,
  window: ChartWindow,
  layout: Layout,
  options: ChartOptions,
) {
  const { colors } = study;
  const single = !study.b;
  const lengthM = study.a.len;
  const x = (fraction: number) =>
    layout.left + ((fraction - window.from) / (window.to - window.from)) * layout.width;
  const bottom = layout.top + layout.height;

  // Distance ticks.
  const spanM = (window.to - window.from) * lengthM;
  const step = niceStep(spanM, Math.max(3, Math.round(layout.width / TICK_SPACING_PX)));
  context.font = "10px Inter, system-ui, sans-serif";
  context.textAlign = "center";
  context.textBaseline = "top";
  context.fillStyle = colors.muted;
  context.strokeStyle = colors.grid;
  context.lineWidth = 1;
  for (
    let metres = Math.max(step, Math.ceil((window.from * lengthM) / step) * step);
    metres <= Math.min(lengthM, window.to * lengthM);
    metres += step
  ) {
    const at = Math.round(x(metres / lengthM)) + 0.5;
    context.beginPath();
    context.moveTo(at, layout.top);
    context.lineTo(at, bottom);
    context.stroke();
    context.fillText(String(Math.round(metres)), at, 0);
  }

  const withGap = samples.gap && (channel === "speedGap" || channel === "gap");
  const valuesBottom =
    channel === "speedGap" && withGap ? layout.top + layout.height * VALUES_SHARE : bottom;
  const gapTop = channel === "gap" ? layout.top : valuesBottom + SPLIT_PX;
  const indexX = (index: number) => x(samples.fractions[index] ?? NaN);
  if (withGap && samples.gap) {
    const scale = gapScale(samples.gap);
    const middle = (gapTop + bottom) / 2;
    context.setLineDash([4, 4]);
    context.strokeStyle = colors.grid;
    context.beginPath();
    context.moveTo(layout.left, middle);
    context.lineTo(layout.right, middle);
    context.stroke();
    context.setLineDash([]);
    context.strokeStyle = colors.text;
    context.lineWidth = 1.4;
    context.beginPath();
    traceSeries(context, samples.gap, {
      x: indexX,
      y: bandScale({ min: -scale, max: scale }, gapTop, bottom),
    });
    context.stroke();
  }
  if (channel !== "gap") {
    const scale = valueScale(channel, samples.extent, isZoomed(window));
    const y = bandScale({ min: scale.bottom, max: scale.top }, layout.top, valuesBottom);
    const lines: [Float64Array | null, string][] = [
      [single ? null : samples.b, colors.b],
      [samples.a, colors.a],
    ];
    for (const [values, color] of lines) {
      if (values) {
        context.strokeStyle = color;
        context.lineWidth = 1.6;
        context.beginPath();
        traceSeries(context, values, { x: indexX, y, steps: channel === "gear" });
        context.stroke();
      }
    }
  }

  if (options.strips) {
    const columns = Math.max(0, Math.floor(layout.width));
    const rows: [typeof study.a | null, string, string][] = [
      [study.a, colors.a, "A"],
      [study.b, colors.b, "B"],
    ];
    rows.forEach(([trace, color, letter], row) => {
      if (!trace) {
        return;
      }
      const rowTop = bottom + 4 + 4 + row * 11;
      const middle = rowTop + 4;
      context.font = "700 9px Inter, system-ui, sans-serif";
      context.textAlign = "left";
      context.textBaseline = "middle";
      context.fillStyle = color;
      context.fillText(letter, 2, middle);
      const phases = stripPhases(trace, window, columns);
      let start = 0;
      for (let column = 1; column <= columns; column++) {
        if (column === columns || phases[column] !== phases[start]) {
          if (phases[start] !== PHASE_UNKNOWN) {
            drawStripRun(
              context,
              phases[start] ?? PHASE_UNKNOWN,
              layout.left + start,
              layout.left + column,
              middle,
              color,
            );
          }
          start = column;
        }
      }
    });
  }
}

/** Where the replay's cursors stand on the plot, in pixels; null for one outside the window. */
export function cursorsOf(study: LapStudy, window: ChartWindow, layout: Layout, head: Head) {
  const x = (fraction: number) =>
    layout.left + ((fraction - window.from) / (window.to - window.from)) * layout.width;
  const inside = (fraction: number) => fraction >= window.from && fraction <= window.to;
  const apart = Math.abs(head.fb - head.fa) > 1e-4;
  const showsB = study.b && study.sync === "time" && apart && inside(head.fb);
  return {
    a: inside(head.fa) ? Math.round(x(head.fa)) + 0.5 : null,
    b: showsB ? snapToScreen(x(head.fb)) : null,
  };
}

/** The replay's place, over the kept chart. */
export function drawCursors(
  context: CanvasRenderingContext2D,
  mark: Mark,
  study: LapStudy,
  layout: Layout,
  cursors: { a: number | null; b: number | null },
) {
  const { colors } = study;
  const bottom = layout.top + layout.height;
  for (const x of [cursors.a, cursors.b]) {
    if (x !== null) {
      mark({ x: x - 1, y: layout.top - 1, width: 2, height: layout.height + 2 });
    }
  }
  if (cursors.a !== null) {
    context.strokeStyle = colors.text;
    context.lineWidth = 1;
    context.beginPath();
    context.moveTo(cursors.a, layout.top);
    context.lineTo(cursors.a, bottom);
    context.stroke();
  }
  if (cursors.b !== null) {
    context.strokeStyle = colors.b;
    context.lineWidth = 1;
    context.setLineDash([3, 3]);
    context.beginPath();
    context.moveTo(cursors.b, layout.top);
    context.lineTo(cursors.b, bottom);
    context.stroke();
    context.setLineDash([]);
  }
}

const stripCache = new WeakMap<object, { key: string; phases: Uint8Array }>();

function stripPhases(trace: LapStudy["a"], window: ChartWindow, columns: number) {
  const key = `${window.from}|${window.to}|${columns}`;
  const known = stripCache.get(trace);
  if (known?.key === key) {
    return known.phases;
  }
  const phases = phaseColumns(trace, window, columns);
  stripCache.set(trace, { key, phases });
  return phases;
}
