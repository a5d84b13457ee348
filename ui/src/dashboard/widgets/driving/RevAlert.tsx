import { live } from "@/telemetry/live";
import { isOn } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import { blinks } from "../../runtime/tick";
import * as option from "../options";
import { Sign } from "../parts/Sign";
import { propertySheet } from "../propertySheet";
import { alertRpms, shiftLightRange } from "./revScale";

const OPTIONS = {
  text: option.text({ en: "Text", pt: "Texto" }, "SHIFT"),
  color: option.color({ en: "Flash color", pt: "Cor do pisca" }, "$red"),
};

const FLASH_PERIOD_MS = 100;
const NEVER = { start: Infinity, shift: Infinity };

function RevAlert({ text, color }: option.Options<typeof OPTIONS>) {
  const { palette } = useWidget();
  const read = (nowMs: number) => {
    const { shift } = shiftLightRange(alertRpms(true), NEVER);
    const mustShift = isOn("flags.revLimitAlert") || live.readId("engine.rpm") >= shift;
    return mustShift && blinks(nowMs, FLASH_PERIOD_MS)
      ? { text, color: "#000", background: color }
      : { text, color: palette.tick };
  };
  return <Sign read={read} fontSize={useFontSize(0.6, 0.22)} />;
}

export const revAlert = propertySheet(RevAlert, OPTIONS, { typography: true });
