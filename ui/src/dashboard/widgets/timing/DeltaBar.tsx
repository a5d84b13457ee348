import { useChannel } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import type * as option from "../options";
import { LiveValue } from "../parts/LiveValue";
import { CentreMark, Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import { DELTA_COLOR_OPTIONS, deltaRangeOption, SHOW_VALUE_OPTION } from "../sharedOptions";
import { deltaReading, deltaShare } from "./deltaReading";
import "./DeltaBar.css";

const OPTIONS = {
  range: deltaRangeOption(1.5, 0.1),
  ...DELTA_COLOR_OPTIONS,
  showValue: SHOW_VALUE_OPTION,
};

/** A widget wider than this has no room for the value above the bar, and puts it beside. */
const STRIP_ASPECT = 6;

function DeltaBar({ range, showValue, ...colors }: option.Options<typeof OPTIONS>) {
  const { size, value, language } = useWidget();
  const readLevel = useChannel("delta.live");
  const readValue = useChannel("delta.live");
  const isStrip = size.width > size.height * STRIP_ASPECT;
  const fontSize = useFontSize(isStrip ? 0.7 : 0.45, 0.14);
  const level = () => {
    const end = 0.5 + deltaShare(readLevel(), range) / 2;
    return end > 0.5
      ? { from: 0.5, to: end, color: colors.slowerColor }
      : { from: end, to: 0.5, color: colors.fasterColor };
  };
  return (
    <div className="w-delta-bar w-grow" data-strip={isStrip || undefined}>
      {showValue && (
        <LiveValue
          read={() => deltaReading(readValue(), value.decimals ?? 3, colors, language)}
          fontSize={fontSize}
        />
      )}
      <Meter read={level}>
        <CentreMark />
      </Meter>
    </div>
  );
}

export const deltaBar = propertySheet(DeltaBar, OPTIONS, { typography: true, valueSection: true });
