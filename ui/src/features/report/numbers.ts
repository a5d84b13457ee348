/** The one way the session report writes its numbers. */
import { formatRecordedGear } from "@/telemetry/format";
import { NO_VALUE } from "@/telemetry/wording";
import { conversionOf, type Units } from "@/telemetry/units";

export interface ReportFormat {
  language: string;
  units: Units;
  /** The session's own, for fuel amounts; may be empty. */
  fuelUnit: string;
}

/** "—" for a missing value; otherwise fixed decimals, no grouping, the language's decimal mark. */
export function reportNumber(
  value: number | null | undefined,
  format: Pick<ReportFormat, "language">,
  decimals = 0,
  suffix = "",
): string {
  if (value === null || value === undefined || !Number.isFinite(value)) {
    return NO_VALUE;
  }
  const text = value.toLocaleString(format.language === "pt-BR" ? "pt-BR" : "en", {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
    useGrouping: false,
  });
  return text + suffix;
}

export const metres = (value: number | null | undefined, format: ReportFormat) =>
  reportNumber(value, format, 0, " m");

/** R for reverse, N for neutral. */
export const gear = (value: number | null | undefined) =>
  value === null || value === undefined || !Number.isFinite(value)
    ? NO_VALUE
    : formatRecordedGear(value);

export const seconds = (value: number | null | undefined, format: ReportFormat, decimals = 1) =>
  reportNumber(value, format, decimals, " s");

function converted(
  value: number | null | undefined,
  unit: "m/s" | "°C" | "kPa",
  format: ReportFormat,
  decimals: (shown: string) => number,
): string {
  if (value === null || value === undefined || !Number.isFinite(value)) {
    return NO_VALUE;
  }
  const conversion = conversionOf({ id: "", unit }, format.units);
  const shown = value * conversion.factor + conversion.offset;
  return reportNumber(shown, format, decimals(conversion.unit), ` ${conversion.unit}`);
}

/** From m/s to the user's speed unit, rounded. */
export const speedMs = (value: number | null | undefined, format: ReportFormat) =>
  converted(value, "m/s", format, () => 0);

export const speedKmh = (value: number | null | undefined, format: ReportFormat) =>
  speedMs(value === null || value === undefined ? value : value / 3.6, format);

export const temperature = (value: number | null | undefined, format: ReportFormat) =>
  converted(value, "°C", format, () => 0);

export const pressure = (value: number | null | undefined, format: ReportFormat) =>
  converted(value, "kPa", format, (unit) => (unit === "psi" ? 1 : 2));
