import { useChannel, useLabel } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";
import { DELTA_COLOR_OPTIONS } from "../sharedOptions";
import { deltaReading } from "./deltaReading";

const OPTIONS = {
  channel: option.select({ en: "Delta source", pt: "Fonte do delta" }, "delta.live", [
    ["delta.live", { en: "Live delta", pt: "Delta ao vivo" }],
    ["timing.lastVsBest", { en: "Last vs best", pt: "Última vs melhor" }],
    ["timing.sectorDelta", { en: "Sector delta", pt: "Delta do setor" }],
    ["delta.trend", { en: "Delta trend", pt: "Tendência do delta" }],
  ]),
  ...DELTA_COLOR_OPTIONS,
};

function DeltaNumber({ channel, ...colors }: option.Options<typeof OPTIONS>) {
  const read = useChannel(channel);
  const { value, language } = useWidget();
  const decimals = value.decimals ?? (channel === "delta.trend" ? 2 : 3);
  return (
    <>
      <Label text={useLabel("DELTA")} />
      <LiveValue
        read={() => deltaReading(read(), decimals, colors, language)}
        fontSize={useFontSize(0.62, 0.24)}
      />
    </>
  );
}

export const deltaNumber = propertySheet(DeltaNumber, OPTIONS, {
  channelKeys: ["channel"],
  typography: true,
  valueSection: true,
});
