import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import { formatDelta } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { paceClass, WidgetTable } from "../parts/WidgetTable";
import { propertySheet } from "../propertySheet";

const USUAL_SECTOR_COUNT = 3;

function seconds(timeMs: number): string {
  return Number.isFinite(timeMs) ? (timeMs / 1000).toFixed(3) : NO_VALUE;
}

function SectorTable() {
  const t = useT();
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
            <td>{seconds(lastMs)}</td>
            <td>{seconds(sectors?.best[index] ?? NaN)}</td>
            <td>{seconds(referenceMs)}</td>
            <td className={paceClass(lastMs - referenceMs)}>{formatDelta(lastMs - referenceMs)}</td>
          </tr>
        );
      })}
    </WidgetTable>
  );
}

export const sectorTable = propertySheet(SectorTable, {});
