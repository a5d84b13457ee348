import { memoized } from "@/base/memo";
import { currentGame } from "./currentGame";
import { fuelUnitOf } from "./games";
import type { ChannelDef } from "./registry";

export interface Units {
  speed: "kmh" | "mph" | "ms";
  temperature: "c" | "f";
  pressure: "psi" | "bar" | "kpa";
}

/** The units a widget may choose in place of the user's, with their labels. */
export const UNIT_LABELS = {
  kmh: "km/h",
  mph: "mph",
  ms: "m/s",
  c: "°C",
  f: "°F",
  psi: "psi",
  bar: "bar",
  kpa: "kPa",
  deg: "°",
  rad: "rad",
  mm: "mm",
  m: "m",
  pct: "%",
  ratio: "",
} as const;

export type UnitOverride = keyof typeof UNIT_LABELS;

/** Enough of a channel to convert it, so a plain speed converts as `{ id: "", unit: "m/s" }`. */
export type Quantity = Pick<ChannelDef, "id" | "unit">;

/** What is shown is `value * factor + offset`, in `unit`. */
export interface Conversion {
  unit: string;
  factor: number;
  offset: number;
}

const scaled = (unit: string, factor = 1, offset = 0): Conversion => ({ unit, factor, offset });

const DEGREES_PER_RADIAN = 180 / Math.PI;

const KMH = scaled("km/h", 3.6);
const CELSIUS = scaled("°C");
const PSI = scaled("psi", 0.145037738);
const DEGREES = scaled("°", DEGREES_PER_RADIAN);
const DEGREES_PER_SECOND = scaled("°/s", DEGREES_PER_RADIAN);
const RADIANS = scaled("rad");
const RADIANS_PER_SECOND = scaled("rad/s");
const METRES = scaled("m");
const MILLIMETRES = scaled("mm", 1000);
const PERCENT = scaled("%", 100);
const BARE = scaled("");
const SECONDS_PER_SECOND = scaled("s/s", 1 / 1000);
/** Values shown as they come, by their unit's label; asked for on every frame. */
const UNCONVERTED = memoized(64, (label: string) => scaled(label));

type Choices = Partial<Record<string, Conversion>>;

const SPEEDS: Choices = { kmh: KMH, mph: scaled("mph", 2.2369362921), ms: scaled("m/s") };
const TEMPERATURES: Choices = { c: CELSIUS, f: scaled("°F", 1.8, 32) };
const PRESSURES: Choices = { psi: PSI, bar: scaled("bar", 0.01), kpa: scaled("kPa") };

const SHOWN_IN_MILLIMETRES = /suspension\.|bodyHeight|radius/;
const SHOWN_IN_PERCENT = /slip|Progress|rpmRatio/;

/** How a channel is shown; `override`, a widget's own choice, wins over the user's `units`. */
export function conversionOf(
  { id, unit }: Quantity,
  units: Units,
  override?: string | null,
): Conversion {
  const own = override ?? "";
  switch (unit) {
    case "m/s":
      return SPEEDS[own] ?? SPEEDS[units.speed] ?? KMH;
    case "°C":
      return TEMPERATURES[own] ?? TEMPERATURES[units.temperature] ?? CELSIUS;
    case "kPa":
      return PRESSURES[own] ?? PRESSURES[units.pressure] ?? PSI;
    case "rad":
      return own === "rad" ? RADIANS : DEGREES;
    case "rad/s":
      return own === "rad" ? RADIANS_PER_SECOND : DEGREES_PER_SECOND;
    case "m":
      return (own ? own === "mm" : SHOWN_IN_MILLIMETRES.test(id)) ? MILLIMETRES : METRES;
    case "ratio":
      return (own ? own === "pct" : SHOWN_IN_PERCENT.test(id)) ? PERCENT : BARE;
    case "ms/s":
      return SECONDS_PER_SECOND;
    default:
      return UNCONVERTED(own ? (UNIT_LABELS[own as UnitOverride] ?? "") : unconvertedLabel(unit));
  }
}

function unconvertedLabel(unit: string): string {
  if (unit === "L") {
    return fuelUnitOf(currentGame().id);
  }
  return unit === "ms" ? "" : unit;
}

export function displayUnit(channel: Quantity, units: Units): string {
  return conversionOf(channel, units).unit;
}

export function convertChannelValue(
  channel: Quantity,
  value: number,
  units: Units,
  override?: string | null,
): { value: number; unit: string } {
  const { unit, factor, offset } = conversionOf(channel, units, override);
  return { value: value * factor + offset, unit };
}
