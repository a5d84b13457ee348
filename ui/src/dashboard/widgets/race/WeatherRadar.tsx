import { useT } from "@/i18n";
import { live } from "@/telemetry/live";
import { fractionOf, wholeNumber } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import { LabelledMeter } from "../parts/LabelledMeter";
import { Meter, type Level } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import { BroadcastingGate } from "./BroadcastingGate";

const ROWS = [
  { channel: "weather.rain", label: "widget.weather.now" },
  { channel: "weather.rainIn10", label: "widget.weather.in10" },
  { channel: "weather.rainIn30", label: "widget.weather.in30" },
  { channel: "weather.trackWetness", label: "widget.weather.wet" },
] as const;

/** "Dry" still shows a sliver, which tells it from "not known". */
const MIN_FILL = 0.02;

function rainLevel(percentage: number): Level {
  const wetness = fractionOf(percentage, 0, 100);
  return {
    to: Number.isFinite(percentage) ? Math.max(MIN_FILL, wetness) : 0,
    color: `hsl(${210 - 20 * wetness}, ${55 + 35 * wetness}%, ${68 - 30 * wetness}%)`,
  };
}

function WeatherRadar() {
  const t = useT();
  const fontSize = useFontSize(0.14, 0.08);
  return (
    <BroadcastingGate>
      <div className="w-row w-grow" style={{ flexDirection: "column", gap: "8%" }}>
        {ROWS.map(({ channel, label }) => (
          <LabelledMeter
            key={channel}
            label={t(label)}
            read={() => ({ text: wholeNumber(live.readId(channel), "%") })}
            fontSize={fontSize}
            layout="row"
          >
            <Meter read={() => rainLevel(live.readId(channel))} />
          </LabelledMeter>
        ))}
      </div>
    </BroadcastingGate>
  );
}

export const weatherRadar = propertySheet(WeatherRadar, {});
