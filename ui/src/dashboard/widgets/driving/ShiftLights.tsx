import { live } from "@/telemetry/live";
import { isOn } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useLiveElements } from "../../runtime/liveElement";
import { blinks, useTick } from "../../runtime/tick";
import * as option from "../options";
import { light, OFF_COLOR_OPTION, shapeOption } from "../parts/lamp";
import { propertySheet } from "../propertySheet";
import { FLASH_AT_MAX_OPTION } from "../sharedOptions";
import { alertRpms, litLights, SHIFT_FLASH_PERIOD_MS, shiftLightRange } from "./revScale";

const RPM_RANGE = { min: 500, max: 20_000, step: 100 };

const OPTIONS = {
  count: option.count({ en: "Number of LEDs", pt: "Número de LEDs" }, 15, 2, 40),
  mode: option.select({ en: "RPM thresholds", pt: "Limites de RPM" }, "auto", [
    ["auto", { en: "Automatic (game alert RPM)", pt: "Automático (RPM de alerta do jogo)" }],
    ["manual", { en: "Manual", pt: "Manual" }],
  ]),
  startRpm: option.when(
    "mode",
    "manual",
    option.number({ en: "First LED at RPM", pt: "Primeiro LED no RPM" }, 6000, RPM_RANGE),
  ),
  endRpm: option.when(
    "mode",
    "manual",
    option.number({ en: "Shift point RPM", pt: "RPM do ponto de troca" }, 7800, RPM_RANGE),
  ),
  colors: option.colors(
    { en: "Zone colors (left → right)", pt: "Cores das zonas (esquerda → direita)" },
    ["$green", "$green", "$amber", "$red"],
    6,
  ),
  ledColors: option.colors(
    { en: "Per-LED colors (override)", pt: "Cores por LED (substituem)" },
    [],
    40,
  ),
  flashColor: option.color({ en: "Flash color", pt: "Cor do pisca" }, "$blue"),
  offColor: OFF_COLOR_OPTION,
  flashAtMax: FLASH_AT_MAX_OPTION,
  limiterFlash: option.bool({ en: "Flash on rev limiter", pt: "Piscar no limitador" }, true),
  shape: shapeOption("pill"),
};

const GLOW_PX = 12;
/** How much of its share of the strip a lamp fills. */
const LAMP_SHARE = 0.86;

function ShiftLights(props: option.Options<typeof OPTIONS>) {
  const { count, colors, ledColors, shape } = props;
  const { inner } = useWidget();
  const lamps = useLiveElements(count);
  const colorOf = (index: number) =>
    ledColors[index] ||
    colors[Math.min(colors.length - 1, Math.floor((index / (count - 1)) * colors.length))];

  useTick((nowMs) => {
    const rpm = live.readId("engine.rpm");
    const range = shiftLightRange(alertRpms(props.mode === "auto"), {
      start: props.startRpm,
      shift: props.endRpm,
    });
    const lit = litLights(rpm, range, count);
    const onLimiter = props.limiterFlash && Number.isFinite(rpm) && isOn("flags.revLimitAlert");
    const mustShift = onLimiter || (props.flashAtMax && rpm >= range.shift);
    const flash = blinks(nowMs, SHIFT_FLASH_PERIOD_MS) && props.flashColor;
    lamps.forEach((lamp, index) =>
      light(lamp, mustShift ? flash : index < lit && colorOf(index), props.offColor, GLOW_PX),
    );
  });

  const room = (inner.width / count) * LAMP_SHARE;
  const height = Math.min(inner.height, room);
  const size = { width: shape === "pill" ? room : height, height };
  return (
    <div className="w-lamps">
      {lamps.map((lamp, index) => (
        <div key={index} ref={lamp.ref} className="w-lamp" data-shape={shape} style={size} />
      ))}
    </div>
  );
}

export const shiftLights = propertySheet(ShiftLights, OPTIONS);
