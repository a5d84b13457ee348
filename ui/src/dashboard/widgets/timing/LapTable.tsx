import { clamp } from "@/base/numbers";
import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import type { LapSummary } from "@/telemetry/records";
import { fixedIn } from "@/telemetry/decimalMark";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { converted, useConversion, wholeNumber } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import * as option from "../options";
import { WidgetTable } from "../parts/WidgetTable";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  maxRows: option.count({ en: "Rows", pt: "Linhas" }, 8, 1, 30),
  showFuel: option.bool({ en: "Fuel column", pt: "Coluna de combustível" }, true),
};

/** A low widget shows fewer laps rather than laps too small to read. */
const MIN_ROW_HEIGHT_PX = 20;

function bestValidLap(laps: readonly LapSummary[]): LapSummary | undefined {
  return laps.filter((lap) => lap.valid).sort((a, b) => a.timeMs - b.timeMs)[0];
}

function fuelText(fuelUsed: number | null, language: string): string {
  return fuelUsed === null || !Number.isFinite(fuelUsed)
    ? NO_VALUE
    : fixedIn(language, fuelUsed, 2);
}

function LapTable({ maxRows, showFuel }: option.Options<typeof OPTIONS>) {
  const t = useT();
  const laps = useLive("session", (session) => session?.laps) ?? [];
  const speed = useConversion("vehicle.speed");
  const { inner, language } = useWidget();
  const rows = clamp(Math.floor(inner.height / MIN_ROW_HEIGHT_PX) - 1, 1, maxRows);
  const best = bestValidLap(laps);
  const fuelHeading = showFuel ? [t("widget.laps.fuel")] : [];
  const headings = [
    t("widget.laps.lap"),
    t("widget.laps.time"),
    "Δ",
    ...fuelHeading,
    t("widget.laps.max"),
  ];
  return (
    <WidgetTable headings={headings} capacity={rows} widthEm={showFuel ? 17 : 14}>
      {laps
        .slice(-rows)
        .reverse()
        .map((lap) => {
          const deltaMs = best && lap !== best ? lap.timeMs - best.timeMs : NaN;
          return (
            <tr
              key={lap.lapId}
              className={lap === best ? "best" : lap.valid ? undefined : "struck"}
            >
              <td>{lap.number}</td>
              <td>{formatLapTime(lap.timeMs) + (lap.estimated ? "*" : "")}</td>
              <td className={deltaMs > 0 ? "slower" : undefined}>
                {formatDelta(deltaMs, language)}
              </td>
              {showFuel && <td>{fuelText(lap.fuelUsed, language)}</td>}
              <td>{wholeNumber(converted(lap.maxSpeed ?? NaN, speed))}</td>
            </tr>
          );
        })}
      {laps.length === 0 && (
        <tr>
          <td colSpan={headings.length}>{NO_VALUE}</td>
        </tr>
      )}
    </WidgetTable>
  );
}

export const lapTable = propertySheet(LapTable, OPTIONS);
