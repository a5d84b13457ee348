import { live } from "./live";
import type { ChannelDef } from "./registry";
import { withDecimalMark } from "./decimalMark";
import { formatClock, formatDelta, formatDuration, formatLapTime } from "./times";
import { conversionOf, type Units } from "./units";
import { enumText, namedText, NO_VALUE } from "./wording";

export interface FormatOptions {
  /** Absent or null: what suits the unit. */
  decimals?: number | null;
  /** In place of the user's unit: a key of `UNIT_LABELS`. */
  unit?: string | null;
  prefix?: string;
  suffix?: string;
  hideUnit?: boolean;
  language?: string;
}

export interface FormattedValue {
  text: string;
  unit: string;
}

const MAX_DECIMALS = 6;
const DELTA_DECIMALS = 3;

const DECIMALS_BY_UNIT = new Map([
  ...["km/h", "mph", "rpm", "°C", "°F", "mm", "%", "Hz", "kPa"].map((unit) => [unit, 0] as const),
  ...["°", "°/s", "L", "kg", "laps", "m/s", "psi"].map((unit) => [unit, 1] as const),
  ...["bar", "G", "s/s"].map((unit) => [unit, 2] as const),
]);

export function defaultDecimals(channel: ChannelDef, shownUnit: string): number {
  if (channel.kind === "bool" || channel.kind === "enum") {
    return 0;
  }
  if (channel.unit === "L") {
    return 1;
  }
  const fine = channel.id.startsWith("transmission.gearRatio") || channel.id.startsWith("motion.");
  return DECIMALS_BY_UNIT.get(shownUnit) ?? (fine ? 3 : 0);
}

const withinDecimals = (decimals: number) => Math.min(MAX_DECIMALS, Math.max(0, decimals));

/**
 * Like `toFixed` in the language's decimal mark, but a value that hovers around zero does not
 * flicker between "0" and "-0".
 */
export function formatFixed(value: number, decimals: number, language: string): string {
  const text = value.toFixed(withinDecimals(decimals));
  return withDecimalMark(value < 0 && Number(text) === 0 ? text.slice(1) : text, language);
}

/** GT7 sends gear 0 for both reverse and neutral; only the in-gear flag tells them apart. */
export function formatGear(gear: number, inGear: boolean): string {
  return formatRecordedGear(gear === 0 && inGear ? -1 : gear);
}

/** A gear as laps record it, in their samples, traces and figures: −1 reverse, 0 neutral. */
export function formatRecordedGear(gear: number): string {
  const whole = Math.round(gear);
  if (whole === 0) {
    return "N";
  }
  return whole < 0 ? "R" : String(whole);
}

/** The text of a value that is no measurement: a switch, a choice, a time or a gear. */
function unitlessText(
  { id, kind, enumLabels }: ChannelDef,
  value: number,
  language: string,
): string | undefined {
  if (kind === "bool") {
    return value >= 0.5 ? "ON" : "OFF";
  }
  if (kind === "enum") {
    return enumText(enumLabels[Math.round(value)] ?? String(value), language);
  }
  if (id === "session.dayProgression") {
    return formatClock(value);
  }
  if (id.startsWith("replay.") || id.includes("Duration")) {
    return formatDuration(value, language);
  }
  if (kind === "time") {
    return formatLapTime(value);
  }
  if (id === "transmission.gear" || id === "transmission.suggestedGear") {
    return formatGear(value, live.readId("flags.inGear") >= 0.5);
  }
  return undefined;
}

function formatBare(
  channel: ChannelDef,
  value: number,
  units: Units,
  options: FormatOptions,
): FormattedValue {
  const language = options.language ?? "en";
  if (channel.kind === "text") {
    return { text: namedText(channel.id, live.text(channel.id), language), unit: "" };
  }
  const { unit, factor, offset } = conversionOf(channel, units, options.unit);
  if (!Number.isFinite(value)) {
    return { text: NO_VALUE, unit };
  }
  const text = unitlessText(channel, value, language);
  if (text !== undefined) {
    return { text, unit: "" };
  }
  if (channel.unit === "ms") {
    return {
      text: formatDelta(value, language, withinDecimals(options.decimals ?? DELTA_DECIMALS)),
      unit: "s",
    };
  }
  const decimals = options.decimals ?? defaultDecimals(channel, unit);
  return { text: formatFixed(value * factor + offset, decimals, language), unit };
}

/** A channel's value as it is shown. A text channel ignores `value` and shows its live text. */
export function formatChannelValue(
  channel: ChannelDef | undefined,
  value: number,
  units: Units,
  options: FormatOptions = {},
): FormattedValue {
  if (!channel) {
    return { text: NO_VALUE, unit: "" };
  }
  const shown = formatBare(channel, value, units, options);
  if (shown.text !== NO_VALUE) {
    shown.text = (options.prefix ?? "") + shown.text + (options.suffix ?? "");
  }
  if (options.hideUnit) {
    shown.unit = "";
  }
  return shown;
}
