import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import { fixedIn } from "@/telemetry/decimalMark";
import { formatDelta } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { useWidget } from "../../runtime/context";
import { paceClass, WidgetTable } from "../parts/WidgetTable";
import { propertySheet } from "../propertySheet";

const USUAL_SECTOR_COUNT = 3;

function seconds(timeMs: number, language: string): string {
  return Number.isFinite(timeMs) ? fixedIn(language, timeMs / 1000, 3) : NO_VALUE;
}

function SectorTable() {
  const t = useT();
  const { language } = useWidget();
  const sectors = useLive("session", (session) => session?.sectors);
  const count = sectors ? sectors.boundaries.length + 1 : USUAL_SECTOR_COUNT;
  const headings = (["sector", "last", "best", "reference"] as const).map((column) =>
    t(`widget.sectors.${column}`),
  );
  return (
    <WidgetTable headings={[...headings, "Δ"]} capacity={count} widthEm={17}>
      {Array.from({ length: count }, (_, index) => {
        const lastMs = sectors?.last[index] ?? NaN;
        const referenceMs = sectors?.reference[index] ?? NaN;
        return (
          <tr key={index} className={index === sectors?.currentIndex ? "current" : undefined}>
            <td>S{index + 1}</td>
            <td>{seconds(lastMs, language)}</td>
            <td>{seconds(sectors?.best[index] ?? NaN, language)}</td>
            <td>{seconds(referenceMs, language)}</td>
            <td className={paceClass(lastMs - referenceMs)}>
              {formatDelta(lastMs - referenceMs, language)}
            </td>
          </tr>
        );
      })}
    </WidgetTable>
  );
}

export const sectorTable = propertySheet(SectorTable, {});
