/** How renderers read channels and put them into words. */
import { useMemo } from "react";
import { clamp } from "@/base/numbers";
import { translate } from "@/i18n";
import { formatChannelValue, formatFixed, type FormattedValue } from "@/telemetry/format";
import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import { conversionOf, type Conversion } from "@/telemetry/units";
import { labelOf, NO_VALUE } from "@/telemetry/wording";
import type { Point } from "@/trackmap/geometry";
import type { WidgetBehavior } from "../document/types";
import { useWidget } from "./context";

const SMOOTHING_FACTORS = { off: 1, low: 0.5, medium: 0.25, high: 0.1 };

export type ChannelReader = () => number;

/** With smoothing, each call moves a running average; a missing value starts it afresh. */
export function channelReader(id: string, smoothing: WidgetBehavior["smoothing"]): ChannelReader {
  const channel = channelById(id);
  if (!channel?.smoothable || smoothing === "off") {
    return () => live.readId(id);
  }
  let average = NaN;
  return () => {
    const value = live.read(channel.index);
    average = Number.isFinite(average + value)
      ? average + SMOOTHING_FACTORS[smoothing] * (value - average)
      : value;
    return average;
  };
}

/** Reads a channel with the widget's smoothing. */
export function useChannel(id: string): ChannelReader {
  const { smoothing } = useWidget().behavior;
  return useMemo(() => channelReader(id, smoothing), [id, smoothing]);
}

export function isOn(flagId: string): boolean {
  return live.readId(flagId) >= 0.5;
}

/** NaN, NaN while the game does not tell. */
export function carPosition(): Point {
  return [live.readId("motion.position.x"), live.readId("motion.position.z")];
}

/** Formats a channel's raw value with the widget's value options. */
export function useFormat(id: string): (raw: number) => FormattedValue {
  const { value, units, language } = useWidget();
  const options = { ...value, language };
  const laps = translate(language, "widget.unit.laps");
  return (raw) => {
    const shown = formatChannelValue(channelById(id), raw, units, options);
    // The only unit that is a word.
    return shown.unit === "laps" ? { ...shown, unit: laps } : shown;
  };
}

/** The user's label for the widget, else the given one; empty when labels are hidden. */
export function useLabel(fallback: string): string {
  const { value } = useWidget();
  return value.hideLabel ? "" : value.label || fallback;
}

export function useChannelLabel(id: string): string {
  const channel = channelById(id);
  const { language } = useWidget();
  return useLabel(channel ? labelOf(channel, language) : id);
}

export function useConversion(id: string): Conversion {
  const { units, value } = useWidget();
  return conversionOf(channelById(id) ?? { id, unit: "" }, units, value.unit);
}

export function converted(raw: number, { factor, offset }: Conversion): number {
  return raw * factor + offset;
}

/** How far `value` is from `min` to `max`, within 0 and 1; 0 for a missing value. */
export function fractionOf(value: number, min: number, max: number): number {
  return clamp((value - min) / (max - min || 1) || 0, 0, 1);
}

export function wholeNumber(value: number, suffix = ""): string {
  // No fraction, so no decimal mark to choose.
  return Number.isFinite(value) ? formatFixed(value, 0, "en") + suffix : NO_VALUE;
}

export function percent(fraction: number): string {
  return `${(fraction * 100).toFixed(2)}%`;
}

/** A scale in display units; a missing end is the channel's own limit, else 0 or 100. */
export function useScale(id: string, min: number | null, max: number | null) {
  const conversion = useConversion(id);
  const channel = channelById(id);
  const from = min ?? (channel?.min == null ? 0 : converted(channel.min, conversion));
  const to = max ?? (channel?.max == null ? 100 : converted(channel.max, conversion));
  return {
    shown: (raw: number) => converted(raw, conversion),
    fraction: (shown: number) => fractionOf(shown, from, to),
  };
}

/** A function that answers whether `read` gives something else than it did at the last call. */
export function useChangeOf(read: () => unknown): () => boolean {
  return useMemo(() => {
    let last = read();
    return () => {
      const previous = last;
      last = read();
      return !Object.is(previous, last);
    };
  }, [read]);
}

const lapCount = () => live.readId("timing.lapCount");

export function useLapChange(): () => boolean {
  return useChangeOf(lapCount);
}
