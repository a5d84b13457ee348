import { useState } from "react";
import { live } from "@/telemetry/live";
import { channelById, type ChannelDef } from "@/telemetry/registry";
import { conversionOf } from "@/telemetry/units";
import { labelOf } from "@/telemetry/wording";
import { useCanvasSurface } from "@/charts/surface";
import type { Size } from "../../document/types";
import { useStaticLayer } from "../../runtime/canvas";
import { useChangeOf, useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useTick } from "../../runtime/tick";
import * as option from "../options";
import { Line } from "../parts/Line";
import { propertySheet } from "../propertySheet";
import { opened, plotSeries, spanOf, type Span } from "./plot";
import { TimeSeries } from "./timeSeries";
import "./TimeGraph.css";

const OPTIONS = {
  channels: option.channels(
    ["Channels (up to 4)", "Canais (até 4)"],
    ["vehicle.speed"],
    ["number", "time", "bool"],
  ),
  colors: option.colors(
    ["Series colors", "Cores das séries"],
    ["$green", "$red", "$blue", "$amber"],
    4,
  ),
  window: option.select(["Window", "Janela"], 10, [
    [5, "5 seconds", "5 segundos"],
    [10, "10 seconds", "10 segundos"],
    [30, "30 seconds", "30 segundos"],
    [60, "60 seconds", "60 segundos"],
    ["lap", "Current lap", "Volta atual"],
    ["session", "Full session", "Sessão inteira"],
  ]),
  scale: option.select(["Scale", "Escala"], "auto", [
    ["auto", "Auto"],
    ["manual", "Manual"],
  ]),
  min: option.when("scale", "manual", option.number(["Minimum", "Mínimo"], 0)),
  max: option.when("scale", "manual", option.number(["Maximum", "Máximo"], 100)),
  lineWidth: option.number(["Line width", "Espessura da linha"], 1.6, {
    min: 0.5,
    max: 6,
    step: 0.5,
  }),
  showLegend: option.bool(["Show legend", "Mostrar legenda"], true),
};

type Props = option.Options<typeof OPTIONS>;

interface Series {
  channel: ChannelDef;
  color: string;
}

const CAPACITY = 3600;
const GRID_LINES = [0.25, 0.5, 0.75];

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

function withinLimits(seen: Span, { min, max }: ChannelDef): Span {
  return min === null || max === null
    ? seen
    : { min: Math.min(seen.min, min), max: Math.max(seen.max, max) };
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

/**
 * A trace over a time window moves by less than a pixel between most frames when the window is
 * long; it is drawn again once it has moved by one, or at once after a change of scale.
 */
function redrawIntervalMs(window: Props["window"], widthPx: number): number {
  return typeof window === "number" ? (window * 1000) / Math.max(1, widthPx) : 0;
}

function Graph({ series, window, scale, min, max, lineWidth }: Props & { series: Series[] }) {
  const { palette, units, zoom } = useWidget();
  const { samples, record } = useRecording(series, window);
  const grid = useStaticLayer(drawGrid);
  const traces = useCanvasSurface();
  const [drawn] = useState(() => ({ atMs: -Infinity, spans: "", length: -1, size: traces.size }));
  const manualSpan = (channel: ChannelDef) => {
    const { factor, offset } = conversionOf(channel, units);
    return { min: (min - offset) / factor, max: (max - offset) / factor };
  };

  useTick((nowMs) => {
    record(nowMs);
    grid.paint(palette.grid);
    const { size } = traces;
    const xs =
      typeof window === "number"
        ? { min: nowMs - window * 1000, max: nowMs }
        : { min: samples.x(0), max: samples.x(samples.length - 1) };
    const first = samples.firstFrom(xs.min);
    const spans = series.map(({ channel }, index) =>
      opened(
        scale === "manual"
          ? manualSpan(channel)
          : withinLimits(spanOf(samples, index, first), channel),
        1e-6,
      ),
    );
    const spanKey = spans.map((span) => `${span.min} ${span.max}`).join();
    const moved = nowMs - drawn.atMs >= redrawIntervalMs(window, size.width * zoom);
    const grown = typeof window !== "number" && samples.length !== drawn.length;
    if (!moved && !grown && spanKey === drawn.spans && size === drawn.size) {
      return;
    }
    const context = traces.begin(zoom);
    if (!context) {
      return;
    }
    Object.assign(drawn, { atMs: nowMs, spans: spanKey, length: samples.length, size });
    series.forEach(({ color }, index) => {
      plotSeries(context, size, samples, {
        series: index,
        first,
        xs,
        values: spans[index] ?? { min: 0, max: 1 },
        marginPx: 3,
        color,
        lineWidth,
      });
    });
  });
  return (
    <div className="w-layers w-grow">
      <canvas ref={grid.ref} />
      <canvas ref={traces.ref} />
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
