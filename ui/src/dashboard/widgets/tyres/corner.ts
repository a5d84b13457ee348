/** What one corner of the car shows. */
import { memoized } from "@/base/memo";
import { formatFixed } from "@/telemetry/format";
import { live } from "@/telemetry/live";
import { channelById, channelIndex, type ChannelDef } from "@/telemetry/registry";
import { conversionOf } from "@/telemetry/units";
import { enumText, NO_VALUE } from "@/telemetry/wording";
import type { WidgetContext } from "../../runtime/context";
import { colourRamp } from "../../theme/color";
import type { Wheel } from "../wheels";
import { likeTheGame } from "./tyreTemperature";

export interface CornerReading {
  text: string;
  /** The cell's colour and that of text on it; absent for a plain cell. */
  paint?: { fill: string; ink: string };
}

export interface ColorScale {
  low: number;
  high: number;
  stops: readonly string[];
}

type Context = Pick<WidgetContext, "units" | "language" | "palette" | "value">;

const SURFACE_PAINTS = new Map([
  ["KERB", { fill: "#d33a3a", ink: "#fff" }],
  ["DIRT", { fill: "#8a5a2b", ink: "#fff" }],
  ["GRASS", { fill: "#2f8f3a", ink: "#fff" }],
  ["SAND", { fill: "#c9a54a", ink: "#000" }],
  ["SNOW", { fill: "#e8f2ff", ink: "#000" }],
]);

function readSurface(channel: ChannelDef, { language, palette }: Context): CornerReading {
  const label = channel.enumLabels[Math.round(live.read(channel.index))];
  if (label === undefined) {
    return { text: NO_VALUE };
  }
  const paint =
    label === "TARMAC" ? { fill: palette.tick, ink: palette.text } : SURFACE_PAINTS.get(label);
  return { text: enumText(label, language), paint };
}

/** A cell's paint, by its fill: the fills come from a ramp of a few colours. */
const whiteInk = memoized(1024, (fill: string) => Object.freeze({ fill, ink: "#fff" }));

/** The ends of the ramp lie a little beyond `low` and `high`, so that "too hot" still shows. */
function colorOn({ low, high, stops }: ColorScale, value: number): string {
  return colourRamp(0.1 + (0.8 * (value - low)) / (high - low || 1), stops, "transparent");
}

function usualDecimals(isSlip: boolean, unit: string): number {
  if (unit === "bar") {
    return 2;
  }
  return isSlip || unit === "psi" ? 1 : 0;
}

function unitSign(unit: string): string {
  if (unit.startsWith("°")) {
    return "°";
  }
  return unit === "%" ? unit : "";
}

/** Without a `scale` the cell stays plain. Temperatures are put on the scale in °C. */
export function readCorner(
  channelId: string,
  scale: ColorScale | null,
  context: Context,
): CornerReading {
  const channel = channelById(channelId);
  if (channel?.kind === "enum") {
    return readSurface(channel, context);
  }
  const raw = live.readId(channelId);
  if (!channel || !Number.isFinite(raw)) {
    return { text: NO_VALUE };
  }
  const { unit, factor, offset } = conversionOf(channel, context.units, context.value.unit);
  const value = raw * factor + offset;
  const isSlip = channelId.includes("slip");
  const decimals = context.value.decimals ?? usualDecimals(isSlip, unit);
  const shown = decimals === 0 && channelId.startsWith("tyres.") ? likeTheGame(value, unit) : value;
  const text =
    formatFixed(shown, decimals, context.language) + (context.value.hideUnit ? "" : unitSign(unit));
  const graded = channel.unit === "°C" ? raw : isSlip ? Math.abs(value) : value;
  return scale ? { text, paint: whiteInk(colorOn(scale, graded)) } : { text };
}

const BANDS = ["Outer", "Middle", "Inner"] as const;

/** The last gradient of each wheel, and its colours, which stay the same for many frames. */
interface Bands {
  channels: readonly number[];
  colors: string[];
  gradient: string;
}

const BANDS_BY_WHEEL = new Map<Wheel, Bands>();

function bandsOf(wheel: Wheel): Bands {
  let bands = BANDS_BY_WHEEL.get(wheel);
  if (!bands) {
    const channels = BANDS.map((band) => channelIndex(`tyres.${wheel}.temp${band}`));
    bands = { channels, colors: [], gradient: "" };
    BANDS_BY_WHEEL.set(wheel, bands);
  }
  return bands;
}

/** A gradient across the tread, its outer edge away from the car; empty unless the game tells. */
export function treadBands(wheel: Wheel, scale: ColorScale): string {
  const bands = bandsOf(wheel);
  const { channels, colors } = bands;
  for (let band = 0; band < channels.length; band++) {
    if (!Number.isFinite(live.read(channels[band] ?? -1))) {
      return "";
    }
  }
  let changed = false;
  for (let band = 0; band < channels.length; band++) {
    const color = colorOn(scale, live.read(channels[band] ?? -1));
    changed ||= colors[band] !== color;
    colors[band] = color;
  }
  if (changed) {
    const side = wheel.endsWith("l") ? "right" : "left";
    bands.gradient = `linear-gradient(to ${side}, ${colors.join(", ")})`;
  }
  return bands.gradient;
}
