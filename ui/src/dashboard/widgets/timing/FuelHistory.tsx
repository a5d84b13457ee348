import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import { live } from "@/telemetry/live";
import type { LapSummary } from "@/telemetry/records";
import { strokeLine } from "@/charts/shapes";
import { useCanvas } from "../../runtime/canvas";
import { useLabel } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import * as option from "../options";
import { drawColumns } from "../parts/columnChart";
import { Label } from "../parts/Line";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  laps: option.count({ en: "Laps shown", pt: "Voltas exibidas" }, 10, 3, 40),
  color: option.color({ en: "Bar color", pt: "Cor das barras" }, "$amber"),
};

const MAX_HZ = 4;
const HEADROOM = 1.15;

const hasFuelUse = (lap: LapSummary) => lap.fuelUsed !== null;

/** Says what it is for until the first lap gives it a bar, in place of an empty box. */
function FuelHistory(props: option.Options<typeof OPTIONS>) {
  const t = useT();
  const empty = !useLive("session", (session) => session?.laps.some(hasFuelUse) ?? false);
  return (
    <>
      <Label text={useLabel(t("widget.fuelHistory"))} />
      {empty ? (
        <div className="w-note">{t("widget.fuelHistory.empty")}</div>
      ) : (
        <Columns {...props} />
      )}
    </>
  );
}

function Columns({ laps, color }: option.Options<typeof OPTIONS>) {
  const { palette, language } = useWidget();
  const canvas = useCanvas((context, size) => {
    const columns = (live.session?.laps ?? [])
      .flatMap(({ fuelUsed, valid, number }) =>
        fuelUsed === null
          ? []
          : { value: fuelUsed, color: valid ? color : palette.dim, name: String(number) },
      )
      .slice(-laps);
    const average = live.readId("fuel.avgRolling");
    const top = HEADROOM * Math.max(0.1, average || 0, ...columns.map(({ value }) => value));
    const yOf = drawColumns(context, size, columns, { slots: laps, top, palette, language });
    context.lineCap = "butt";
    context.setLineDash([4, 3]);
    strokeLine(context, palette.fg, 0, yOf(average), size.width, yOf(average));
    context.setLineDash([]);
  }, MAX_HZ);
  return <canvas ref={canvas} className="w-canvas" />;
}

export const fuelHistory = propertySheet(FuelHistory, OPTIONS);
