import { useState } from "react";
import { live } from "@/telemetry/live";
import { channelById, type ChannelDef } from "@/telemetry/registry";
import { conversionOf } from "@/telemetry/units";
import { labelOf } from "@/telemetry/wording";
import { strokeLine } from "@/charts/shapes";
import { useCanvas } from "../../runtime/canvas";
import { useChangeOf, useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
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

function Graph({ series, window, scale, min, max, lineWidth }: Props & { series: Series[] }) {
  const { palette, units } = useWidget();
  const { samples, record } = useRecording(series, window);
  const manualSpan = (channel: ChannelDef) => {
    const { factor, offset } = conversionOf(channel, units);
    return { min: (min - offset) / factor, max: (max - offset) / factor };
  };
  const canvas = useCanvas((context, size, nowMs) => {
    record(nowMs);
    for (const share of GRID_LINES) {
      strokeLine(context, palette.grid, 0, size.height * share, size.width, size.height * share);
    }
    const xs =
      typeof window === "number"
        ? { min: nowMs - window * 1000, max: nowMs }
        : { min: samples.x(0), max: samples.x(samples.length - 1) };
    const first = samples.firstFrom(xs.min);
    series.forEach(({ channel, color }, index) => {
      const span =
        scale === "manual"
          ? manualSpan(channel)
          : withinLimits(spanOf(samples, index, first), channel);
      plotSeries(context, size, samples, {
        series: index,
        first,
        xs,
        values: opened(span, 1e-6),
        marginPx: 3,
        color,
        lineWidth,
      });
    });
  });
  return <canvas ref={canvas} className="w-canvas" />;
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
