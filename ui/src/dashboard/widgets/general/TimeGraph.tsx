import { useState } from "react";
import { live } from "@/telemetry/live";
import { channelById, type ChannelDef } from "@/telemetry/registry";
import { conversionOf } from "@/telemetry/units";
import { labelOf } from "@/telemetry/wording";
import type { Size } from "../../document/types";
import { useStaticLayer } from "../../runtime/canvas";
import { useChangeOf, useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useTick } from "../../runtime/tick";
import * as option from "../options";
import { Line } from "../parts/Line";
import { propertySheet } from "../propertySheet";
import { plotSeries, spanOf, type Pen, type Span } from "./plot";
import { ScrollPane } from "./scrollPane";
import { TimeSeries } from "./timeSeries";
import "./TimeGraph.css";

const OPTIONS = {
  channels: option.channels(
    { en: "Channels (up to 4)", pt: "Canais (até 4)" },
    ["vehicle.speed"],
    ["number", "time", "bool"],
  ),
  colors: option.colors(
    { en: "Series colors", pt: "Cores das séries" },
    ["$green", "$red", "$blue", "$amber"],
    4,
  ),
  window: option.select({ en: "Window", pt: "Janela" }, 10, [
    [5, { en: "5 seconds", pt: "5 segundos" }],
    [10, { en: "10 seconds", pt: "10 segundos" }],
    [30, { en: "30 seconds", pt: "30 segundos" }],
    [60, { en: "60 seconds", pt: "60 segundos" }],
    ["lap", { en: "Current lap", pt: "Volta atual" }],
    ["session", { en: "Full session", pt: "Sessão inteira" }],
  ]),
  scale: option.select({ en: "Scale", pt: "Escala" }, "auto", [
    ["auto", { en: "Auto", pt: "Auto" }],
    ["manual", { en: "Manual", pt: "Manual" }],
  ]),
  min: option.when("scale", "manual", option.number({ en: "Minimum", pt: "Mínimo" }, 0)),
  max: option.when("scale", "manual", option.number({ en: "Maximum", pt: "Máximo" }, 100)),
  lineWidth: option.number({ en: "Line width", pt: "Espessura da linha" }, 1.6, {
    min: 0.5,
    max: 6,
    step: 0.5,
  }),
  showLegend: option.bool({ en: "Show legend", pt: "Mostrar legenda" }, true),
};

type Props = option.Options<typeof OPTIONS>;

interface Series {
  channel: ChannelDef;
  color: string;
}

const CAPACITY = 3600;
const GRID_LINES = [0.25, 0.5, 0.75];
const FLAT_BELOW = 1e-6;

const frameNumber = () => live.seq;
const sessionId = () => live.session?.sessionId;

/** Records raw values, so that a change of units does not bend what is already there. */
function useRecording(series: Series[], window: Props["window"]) {
  const [samples] = useState(() => new TimeSeries(series.length, CAPACITY));
  const newFrame = useChangeOf(frameNumber);
  const newLap = useLapChange();
  const newSession = useChangeOf(sessionId);
  const valueOf = (index: number) => live.read(series[index]?.channel.index ?? -1);

  const record = (nowMs: number) => {
    if ((window === "lap" && newLap()) || (window === "session" && newSession())) {
      samples.clear();
    }
    const x = window === "lap" ? live.readId("timing.lapDistance") : nowMs;
    if (!(newFrame() || (live.placeholders && !live.hasData)) || Number.isNaN(x)) {
      return;
    }
    if (typeof window === "number") {
      samples.push(x, valueOf);
    } else {
      samples.pushThinning(x, valueOf);
    }
  };
  return { samples, record };
}

/** A channel's limits, where it has both, always fit. */
function widenToLimits(span: Span, { min, max }: ChannelDef): void {
  if (min !== null && max !== null) {
    span.min = Math.min(span.min, min);
    span.max = Math.max(span.max, max);
  }
}

function drawGrid(context: CanvasRenderingContext2D, size: Size, color: string) {
  context.beginPath();
  for (const share of GRID_LINES) {
    context.moveTo(0, size.height * share);
    context.lineTo(size.width, size.height * share);
  }
  context.strokeStyle = color;
  context.lineWidth = 1;
  context.stroke();
}

function sameSpan(span: Span, other: Span | undefined): boolean {
  return span.min === other?.min && span.max === other.max;
}

/** What is on the traces' canvases. */
interface Drawn {
  sizes: Size[];
  zoom: number;
  spans: readonly Span[];
  /** Of the samples drawn: the newest one's time (time windows), their version (the others). */
  throughMs: number;
  version: number;
  /** Where each series' stroke stopped (time windows). */
  pens: readonly Pen[];
}

function Graph({ series, window, scale, min, max, lineWidth }: Props & { series: Series[] }) {
  const { palette, units, zoom } = useWidget();
  const { samples, record } = useRecording(series, window);
  const grid = useStaticLayer(drawGrid);
  const [panes] = useState(() => [new ScrollPane(), new ScrollPane()] as const);
  const [drawn] = useState<{ last: Drawn | null }>(() => ({ last: null }));
  // Worked in on every frame: the span being compared with the last one, and the pane's times.
  const [scratch] = useState<Span>(() => ({ min: NaN, max: NaN }));
  const [axis] = useState<Span>(() => ({ min: NaN, max: NaN }));
  /** Where the series is drawn between, from sample `first` on, written into `span`. */
  const spanOfSeries = (index: number, first: number, span: Span): Span => {
    const channel = series[index]?.channel;
    if (channel && scale === "manual") {
      const { factor, offset } = conversionOf(channel, units);
      span.min = (min - offset) / factor;
      span.max = (max - offset) / factor;
    } else {
      spanOf(samples, index, first, span);
      if (channel) {
        widenToLimits(span, channel);
      }
    }
    // A flat line gets some room, as `opened` gives it.
    if (Math.abs(span.max - span.min) < FLAT_BELOW) {
      span.min -= 1;
      span.max += 1;
    }
    return span;
  };
  /** The spans of the last drawing, the same array, while they stay as they were. */
  const spansFrom = (first: number): readonly Span[] => {
    const last = drawn.last?.spans;
    let same = last?.length === series.length;
    for (let index = 0; same && index < series.length; index++) {
      same = sameSpan(spanOfSeries(index, first, scratch), last?.[index]);
    }
    if (same && last) {
      return last;
    }
    return series.map((_, index) => spanOfSeries(index, first, { min: NaN, max: NaN }));
  };
  const sizes = () => panes.map(({ surface }) => surface.size);
  const unchanged = (spans: readonly Span[]) => {
    const { last } = drawn;
    return (
      last?.zoom === zoom &&
      last.sizes[0] === panes[0].surface.size &&
      last.sizes[1] === panes[1].surface.size &&
      spans === last.spans
    );
  };
  const stroke = (
    context: CanvasRenderingContext2D,
    xs: Span,
    first: number,
    spans: readonly Span[],
    pens: readonly Pen[] = [],
  ) =>
    series.map(({ color }, index) =>
      plotSeries(
        context,
        panes[0].surface.size,
        samples,
        {
          series: index,
          first,
          xs,
          values: spans[index] ?? { min: 0, max: 1 },
          marginPx: 3,
          color,
          lineWidth,
        },
        pens[index],
      ),
    );

  /**
   * What has scrolled by is drawn only once: the two panes move left under the view, and the
   * newest samples are added where they fall. When one has left the view it is cleared and goes
   * round to follow the other. All is drawn afresh when the scale or the size changes.
   */
  const drawTimeWindow = (nowMs: number, windowMs: number) => {
    const viewMs = nowMs - windowMs;
    const first = samples.firstFrom(viewMs);
    const spans = spansFrom(first);
    const { last } = drawn;
    let fresh = first;
    let pens: readonly Pen[] = [];
    if (last && unchanged(spans) && nowMs - last.throughMs < windowMs) {
      fresh = samples.firstAfter(last.throughMs);
      pens = last.pens;
      for (const pane of panes) {
        if (pane.startMs + windowMs <= viewMs) {
          pane.startMs += panes.length * windowMs;
          pane.surface.begin(zoom);
        }
      }
    } else {
      panes.forEach((pane, index) => {
        pane.startMs = viewMs + index * windowMs;
        pane.surface.begin(zoom);
      });
    }
    for (const pane of panes) {
      pane.place(viewMs, windowMs);
    }
    let strokedTo = pens;
    if (fresh < samples.length) {
      // A stroke goes on from where the last one stopped, which may lie on the other pane.
      let fromMs = samples.x(fresh);
      for (const { x } of pens) {
        fromMs = Number.isFinite(x) ? Math.min(fromMs, x) : fromMs;
      }
      for (const pane of panes) {
        const context = pane.covers(fromMs, nowMs, windowMs) && pane.surface.resume();
        if (context) {
          axis.min = pane.startMs;
          axis.max = pane.startMs + windowMs;
          strokedTo = stroke(context, axis, fresh, spans, pens);
        }
      }
    }
    if (last && unchanged(spans)) {
      last.throughMs = nowMs;
      last.pens = strokedTo;
    } else {
      drawn.last = { sizes: sizes(), zoom, spans, throughMs: nowMs, version: NaN, pens: strokedTo };
    }
  };

  const drawWhole = () => {
    const spans = spansFrom(0);
    if (drawn.last?.version === samples.version && unchanged(spans)) {
      return;
    }
    const context = panes[0].surface.begin(zoom);
    if (context) {
      const xs = { min: samples.x(0), max: samples.x(samples.length - 1) };
      stroke(context, xs, 0, spans);
      const { version } = samples;
      drawn.last = { sizes: sizes(), zoom, spans, throughMs: NaN, version, pens: [] };
    }
  };

  useTick((nowMs) => {
    record(nowMs);
    grid.paint(palette.grid);
    if (typeof window === "number") {
      drawTimeWindow(nowMs, window * 1000);
    } else {
      drawWhole();
    }
  });
  return (
    <div className="w-layers w-grow w-graph">
      <canvas ref={grid.ref} />
      <canvas ref={panes[0].ref} />
      {typeof window === "number" && <canvas ref={panes[1].ref} />}
    </div>
  );
}

function TimeGraph(props: Props) {
  const { channels, colors, window, showLegend } = props;
  const { language, palette } = useWidget();
  const spareColors = [palette.green, palette.red, palette.blue, palette.amber];
  const series = channels.flatMap((id, index) => {
    const channel = channelById(id);
    return channel ? [{ channel, color: colors[index] || spareColors[index] || palette.fg }] : [];
  });
  return (
    <>
      {showLegend && (
        <Line className="w-label w-legend">
          {series.map(({ channel, color }, index) => (
            <span key={index} style={{ color }}>
              {labelOf(channel, language)}
            </span>
          ))}
        </Line>
      )}
      <Graph key={[window, ...channels].join()} {...props} series={series} />
    </>
  );
}

export const timeGraph = propertySheet(TimeGraph, OPTIONS);
