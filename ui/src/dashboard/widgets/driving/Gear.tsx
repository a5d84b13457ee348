import { useT } from "@/i18n";
import { formatGear } from "@/telemetry/format";
import { live } from "@/telemetry/live";
import { NO_VALUE } from "@/telemetry/wording";
import { isOn, useLabel, wholeNumber } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import { blinks } from "../../runtime/tick";
import * as option from "../options";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";
import "./Gear.css";

const OPTIONS = {
  variant: option.select({ en: "Variant", pt: "Variante" }, "large", [
    ["large", { en: "Large", pt: "Grande" }],
    ["compact", { en: "Compact", pt: "Compacta" }],
    ["combo", { en: "Current + suggested", pt: "Atual + sugerida" }],
    ["gearRpm", { en: "Gear / RPM", pt: "Marcha / RPM" }],
  ]),
  showSuggested: option.bool({ en: "Show suggested gear", pt: "Mostrar marcha sugerida" }, null),
  suggestedColor: option.color(
    { en: "Suggested gear color", pt: "Cor da marcha sugerida" },
    "$amber",
  ),
  flashOnLimiter: option.bool({ en: "Flash on rev limit", pt: "Piscar no limitador" }, true),
  limiterColor: option.color(
    { en: "Limiter flash color", pt: "Cor do pisca do limitador" },
    "$blue",
  ),
};

/** The digit's size, as shares of the widget's height and width. */
const DIGIT_SHARES = {
  large: [0.88, 0.8],
  combo: [0.88, 0.8],
  compact: [0.8, 0.7],
  gearRpm: [0.62, 0.6],
} as const;

const FLASH_PERIOD_MS = 90;

function gearText(gear: number): string {
  return Number.isFinite(gear) ? formatGear(gear, isOn("flags.inGear")) : NO_VALUE;
}

function suggestionText(): string {
  const suggested = live.readId("transmission.suggestedGear");
  const differs = Number.isFinite(suggested) && suggested !== live.readId("transmission.gear");
  return differs ? `▸ ${gearText(suggested)}` : "";
}

function Gear({
  variant,
  showSuggested,
  suggestedColor,
  flashOnLimiter,
  limiterColor,
}: option.Options<typeof OPTIONS>) {
  const [heightShare, widthShare] = DIGIT_SHARES[variant];
  const fontSize = useFontSize(heightShare, widthShare);
  const label = useLabel(useT()("widget.gear"));
  const readGear = (nowMs: number) => {
    const flashes = flashOnLimiter && isOn("flags.revLimitAlert") && blinks(nowMs, FLASH_PERIOD_MS);
    return {
      text: gearText(live.readId("transmission.gear")),
      color: flashes ? limiterColor : undefined,
    };
  };
  return (
    <>
      {(variant === "combo" || variant === "gearRpm") && <Label text={label} />}
      <LiveValue className="w-gear-digit" read={readGear} fontSize={fontSize} />
      {variant === "gearRpm" && (
        <LiveValue
          read={() => ({ text: wholeNumber(live.readId("engine.rpm")), unit: "rpm" })}
          fontSize={fontSize * 0.28}
        />
      )}
      {(showSuggested ?? variant !== "compact") && (
        <LiveValue
          className="w-gear-suggested"
          read={() => ({ text: suggestionText(), color: suggestedColor })}
          fontSize={fontSize * 0.24}
        />
      )}
    </>
  );
}

export const gear = propertySheet(Gear, OPTIONS, { typography: true });
