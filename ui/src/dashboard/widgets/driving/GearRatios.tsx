import { live } from "@/telemetry/live";
import { NO_VALUE } from "@/telemetry/wording";
import { drawText } from "@/charts/shapes";
import { useCanvas } from "../../runtime/canvas";
import { useWidget } from "../../runtime/context";
import { drawColumns } from "../parts/columnChart";
import { propertySheet } from "../propertySheet";

const GEARS = [1, 2, 3, 4, 5, 6, 7, 8];
const MAX_HZ = 20;

function GearRatios() {
  const { palette, language } = useWidget();
  const canvas = useCanvas((context, size) => {
    const engaged = live.readId("transmission.gear");
    const columns = GEARS.map((gear) => ({
      value: live.readId(`transmission.gearRatio${gear}`),
      color: gear === engaged ? palette.red : palette.off,
      name: String(gear),
    })).filter(({ value }) => value > 0);
    if (columns.length === 0) {
      drawText(context, NO_VALUE, size.width / 2, size.height / 2, {
        sizePx: size.height * 0.3,
        color: palette.value,
      });
      return;
    }
    const top = Math.max(...columns.map(({ value }) => value));
    drawColumns(context, size, columns, { slots: columns.length, top, palette, language });
  }, MAX_HZ);
  return <canvas ref={canvas} className="w-canvas" />;
}

export const gearRatios = propertySheet(GearRatios, {});
