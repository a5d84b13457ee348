import { useRef, useState } from "react";
import { useT } from "@/i18n";
import { formatFixed } from "@/telemetry/format";
import { live } from "@/telemetry/live";
import { NO_VALUE } from "@/telemetry/wording";
import { useConversion } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import { useTick } from "../../runtime/tick";
import * as option from "../options";
import { Line } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";
import { wheelChannels, WHEELS } from "../wheels";
import { CornerCell, CornerGrid } from "./CornerGrid";
import { TyrePressureAdvisor, type PressureWindow } from "./pressureAdvisor";

const TARGET_RANGE = { min: 0, max: 400, step: 0.1 };

const OPTIONS = {
  preset: option.select({ en: "Target window", pt: "Faixa ideal" }, "custom", [
    ["custom", { en: "My own (below)", pt: "A minha (abaixo)" }],
    [
      "accDry",
      { en: "ACC · GT3/GT4 dry (26.0–27.2 psi)", pt: "ACC · GT3/GT4 seco (26,0–27,2 psi)" },
    ],
    ["accWet", { en: "ACC · wet (29.5–31.0 psi)", pt: "ACC · chuva (29,5–31,0 psi)" }],
  ]),
  targetUnit: option.when(
    "preset",
    "custom",
    option.select({ en: "Unit of the window", pt: "Unidade da faixa" }, "psi", [
      ["psi", { en: "psi", pt: "psi" }],
      ["bar", { en: "bar", pt: "bar" }],
      ["kpa", { en: "kPa", pt: "kPa" }],
    ]),
  ),
  targetLow: option.when(
    "preset",
    "custom",
    option.number({ en: "Hot pressure from", pt: "Pressão quente de" }, 26, TARGET_RANGE),
  ),
  targetHigh: option.when(
    "preset",
    "custom",
    option.number({ en: "Hot pressure to", pt: "Pressão quente até" }, 27, TARGET_RANGE),
  ),
};

type Props = option.Options<typeof OPTIONS>;

const PRESETS = {
  accDry: { targetUnit: "psi", targetLow: 26, targetHigh: 27.2 },
  accWet: { targetUnit: "psi", targetLow: 29.5, targetHigh: 31 },
} as const;

const KPA_PER_UNIT = { kpa: 1, bar: 100, psi: 6.894757 };
const DECIMALS: Partial<Record<string, number>> = { kPa: 0, bar: 2 };
const VERDICT_COLORS = { low: "blue", ok: "green", high: "red" } as const;
const PRESSURES = wheelChannels("tyres.*.pressure");

function windowOf(props: Props): PressureWindow | null {
  const { targetUnit, targetLow, targetHigh } =
    props.preset === "custom" ? props : PRESETS[props.preset];
  const kpa = KPA_PER_UNIT[targetUnit];
  return targetHigh > targetLow ? { lowKpa: targetLow * kpa, highKpa: targetHigh * kpa } : null;
}

function useAdvisor(): TyrePressureAdvisor {
  const [advisor] = useState(() => new TyrePressureAdvisor());
  const lastTickMs = useRef(NaN);
  useTick((nowMs) => {
    if (live.hasData) {
      const pressures = PRESSURES.map((id) => live.readId(id));
      advisor.update((nowMs - lastTickMs.current) / 1000, live.readId("vehicle.speed"), pressures);
    }
    lastTickMs.current = nowMs;
  });
  return advisor;
}

function PressureTarget(props: Props) {
  const t = useT();
  const { palette, language } = useWidget();
  const fontSize = useFontSize(0.16, 0.14);
  const { factor, unit } = useConversion("tyres.fl.pressure");
  const advisor = useAdvisor();
  const target = windowOf(props);

  const shown = (kpa: number) => formatFixed(kpa * factor, DECIMALS[unit] ?? 1, language);
  const pressureKpa = (wheel: number) =>
    advisor.averageKpa(wheel) || live.readId(PRESSURES[wheel] ?? "");
  const readCell = (wheel: number) => {
    const advice = target && advisor.advise(wheel, target);
    const text = pressureKpa(wheel) > 0 ? shown(pressureKpa(wheel)) : NO_VALUE;
    return advice
      ? { text, paint: { fill: palette[VERDICT_COLORS[advice.verdict]], ink: "#fff" } }
      : { text };
  };
  const noteFor = (wheel: number) => {
    const advice = target && advisor.advise(wheel, target);
    if (!advice) {
      return pressureKpa(wheel) > 0 ? t("widget.pressure.measuring") : "";
    }
    const sign = advice.changeKpa > 0 ? "+" : "−";
    return advice.verdict === "ok" ? "OK" : `${sign}${shown(Math.abs(advice.changeKpa))} ${unit}`;
  };

  return (
    <>
      <CornerGrid>
        {WHEELS.map((wheel, index) => (
          <CornerCell key={wheel} wheel={wheel} read={() => readCell(index)} fontSize={fontSize}>
            <LiveValue
              read={() => ({ text: noteFor(index), color: "currentcolor" })}
              fontSize={fontSize * 0.55}
            />
          </CornerCell>
        ))}
      </CornerGrid>
      <Line className="w-note">
        {target
          ? t("widget.pressure.target", {
              low: shown(target.lowKpa),
              high: shown(target.highKpa),
              unit,
            })
          : t("widget.pressure.noTarget")}
      </Line>
    </>
  );
}

export const pressureTarget = propertySheet(PressureTarget, OPTIONS);
