import { useChannel, useChannelLabel, useFormat, useScale } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import * as option from "../options";
import { LabelledMeter } from "../parts/LabelledMeter";
import { Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import {
  orientationOption,
  SCALE_OPTIONS,
  SEGMENTS_OPTION,
  SHOW_VALUE_OPTION,
  TRACK_COLOR_OPTION,
} from "../sharedOptions";

const OPTIONS = {
  channel: option.channel(["number"]),
  orientation: orientationOption("horizontal"),
  ...SCALE_OPTIONS,
  segments: SEGMENTS_OPTION,
  color: option.color({ en: "Fill color", pt: "Cor do preenchimento" }, "$green"),
  trackColor: TRACK_COLOR_OPTION,
  showValue: SHOW_VALUE_OPTION,
};

function SegmentGaps({ segments, vertical }: { segments: number; vertical: boolean }) {
  const share = `${100 / segments}%`;
  const gap = `linear-gradient(${vertical ? "to bottom" : "to left"}, var(--t-panel) 2px, transparent 0)`;
  return (
    <div
      className="w-fill"
      style={{ backgroundImage: gap, backgroundSize: vertical ? `100% ${share}` : `${share} 100%` }}
    />
  );
}

function Bar({
  channel,
  orientation,
  min,
  max,
  segments,
  color,
  trackColor,
  showValue,
}: option.Options<typeof OPTIONS>) {
  const vertical = orientation === "vertical";
  const readLevel = useChannel(channel);
  const readValue = useChannel(channel);
  const format = useFormat(channel);
  const scale = useScale(channel, min, max);
  const fontSize = useFontSize(vertical ? 0.16 : 0.34, vertical ? 0.36 : 0.14);
  const level = () => {
    const fraction = scale.fraction(scale.shown(readLevel()));
    return { to: segments > 1 ? Math.round(fraction * segments) / segments : fraction, color };
  };
  return (
    <LabelledMeter
      label={useChannelLabel(channel)}
      read={showValue ? () => format(readValue()) : undefined}
      fontSize={fontSize}
      layout={vertical ? "column" : "header"}
    >
      <Meter read={level} vertical={vertical} trackColor={trackColor}>
        {segments > 1 && <SegmentGaps segments={segments} vertical={vertical} />}
      </Meter>
    </LabelledMeter>
  );
}

export const bar = propertySheet(Bar, OPTIONS, { typography: true, valueSection: true });
