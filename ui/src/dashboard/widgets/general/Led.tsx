import { live } from "@/telemetry/live";
import { useChannelLabel } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { blinks, useTick } from "../../runtime/tick";
import * as option from "../options";
import { light, OFF_COLOR_OPTION, shapeOption } from "../parts/lamp";
import { Label } from "../parts/Line";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  channel: option.channel(),
  mode: option.select({ en: "Mode", pt: "Modo" }, "bool", [
    ["bool", { en: "On/off (boolean)", pt: "Ligado/desligado (booleano)" }],
    ["threshold", { en: "Above threshold", pt: "Acima do limite" }],
  ]),
  threshold: option.when(
    "mode",
    "threshold",
    option.number({ en: "Threshold (raw unit)", pt: "Limite (unidade bruta)" }, 0),
  ),
  onColor: option.color({ en: "On color", pt: "Cor aceso" }, "$green"),
  offColor: OFF_COLOR_OPTION,
  shape: shapeOption("circle"),
  flash: option.bool({ en: "Flash when on", pt: "Piscar quando aceso" }, false),
};

const FLASH_PERIOD_MS = 120;
const GLOW_PX = 14;

function Led({
  channel,
  mode,
  threshold,
  onColor,
  offColor,
  shape,
  flash,
}: option.Options<typeof OPTIONS>) {
  const { inner } = useWidget();
  const label = useChannelLabel(channel);
  const lamp = useLiveElement();
  useTick((nowMs) => {
    const on = live.readId(channel) >= (mode === "bool" ? 0.5 : threshold);
    light(lamp, on && (!flash || blinks(nowMs, FLASH_PERIOD_MS)) && onColor, offColor, GLOW_PX);
  });
  const aspect = shape === "pill" ? 2.2 : 1;
  const height = Math.min(inner.height * (label ? 0.58 : 0.9), (inner.width * 0.9) / aspect);
  return (
    <>
      <div
        ref={lamp.ref}
        className="w-lamp"
        data-shape={shape}
        style={{ width: height * aspect, height, margin: "4px auto" }}
      />
      <Label text={label} />
    </>
  );
}

export const led = propertySheet(Led, OPTIONS, { valueSection: true });
