import { useMemo } from "react";
import { clamp } from "@/base/numbers";
import { useCanvas } from "../../runtime/canvas";
import { useChannel, useChannelLabel, useFormat } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import * as option from "../options";
import { LabelledMeter } from "../parts/LabelledMeter";
import { propertySheet } from "../propertySheet";
import { SHOW_VALUE_OPTION } from "../sharedOptions";
import { opened, plotSeries, spanOf } from "./plot";
import { TimeSeries } from "./timeSeries";

const OPTIONS = {
  channel: option.channel(["number", "time"]),
  seconds: option.number({ en: "Window (s)", pt: "Janela (s)" }, 10, { min: 2, max: 120 }),
  color: option.color({ en: "Line color", pt: "Cor da linha" }, "$blue"),
  showValue: SHOW_VALUE_OPTION,
};

const SAMPLES_PER_SECOND = 20;

function Trend({ channel, seconds, color }: { channel: string; seconds: number; color: string }) {
  const read = useChannel(channel);
  const samples = useMemo(
    () => new TimeSeries(1, clamp(Math.round(seconds * SAMPLES_PER_SECOND), 20, 600)),
    [seconds],
  );
  const canvas = useCanvas((context, size, nowMs) => {
    const windowMs = seconds * 1000;
    const value = read();
    if (
      samples.length === 0 ||
      nowMs - samples.x(samples.length - 1) >= windowMs / samples.capacity
    ) {
      samples.push(nowMs, () => value);
    }
    const xs = { min: nowMs - windowMs, max: nowMs };
    const first = samples.firstFrom(xs.min);
    const values = opened(spanOf(samples, 0, first), 1e-9);
    plotSeries(context, size, samples, {
      series: 0,
      first,
      xs,
      values,
      marginPx: 2,
      color,
      lineWidth: 1.6,
    });
  });
  return <canvas ref={canvas} className="w-canvas" />;
}

function Sparkline({ channel, seconds, color, showValue }: option.Options<typeof OPTIONS>) {
  const read = useChannel(channel);
  const format = useFormat(channel);
  return (
    <LabelledMeter
      label={useChannelLabel(channel)}
      read={showValue ? () => format(read()) : undefined}
      fontSize={useFontSize(0.28, 0.12)}
      layout="header"
    >
      <Trend key={channel} channel={channel} seconds={seconds} color={color} />
    </LabelledMeter>
  );
}

export const sparkline = propertySheet(Sparkline, OPTIONS, { valueSection: true });
