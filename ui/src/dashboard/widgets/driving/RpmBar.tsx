import { memoized } from "@/base/memo";
import { localeOf } from "@/i18n";
import { live } from "@/telemetry/live";
import { NO_VALUE } from "@/telemetry/wording";
import { fractionOf, isOn, percent } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { useLiveElement, useLiveElements } from "../../runtime/liveElement";
import { blinks, useTick } from "../../runtime/tick";
import { colourRamp } from "../../theme/color";
import * as option from "../options";
import { light } from "../parts/lamp";
import { LiveValue } from "../parts/LiveValue";
import { Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import { FLASH_AT_MAX_OPTION, SEGMENTS_OPTION } from "../sharedOptions";
import { alertRpms, rpmBarScale, SHIFT_FLASH_PERIOD_MS } from "./revScale";
import "./RpmBar.css";

const RPM_RANGE = { min: 1000, max: 20_000, step: 100 };

const OPTIONS = {
  useAlertRpm: option.bool(
    {
      en: "Use the game's alert RPM automatically",
      pt: "Usar o RPM de alerta do jogo automaticamente",
    },
    true,
  ),
  min: option.unlisted(option.number({ en: "Minimum RPM", pt: "RPM mínimo" }, 0)),
  max: option.when(
    "useAlertRpm",
    false,
    option.number({ en: "Manual max RPM", pt: "RPM máximo manual" }, 9000, RPM_RANGE),
  ),
  shiftRpm: option.when(
    "useAlertRpm",
    false,
    option.number({ en: "Manual shift RPM", pt: "RPM de troca manual" }, null, RPM_RANGE),
  ),
  segments: SEGMENTS_OPTION,
  colors: option.colors(
    { en: "Gradient colors", pt: "Cores do degradê" },
    ["$green", "$amber", "$red"],
    5,
  ),
  showValue: option.bool({ en: "Show RPM value", pt: "Mostrar o valor do RPM" }, true),
  flashAtMax: FLASH_AT_MAX_OPTION,
};

type Props = option.Options<typeof OPTIONS>;

function readRevs({ useAlertRpm, min, max, shiftRpm, flashAtMax }: Props, nowMs: number) {
  const rpm = live.readId("engine.rpm");
  const { shift, warning, top } = rpmBarScale(alertRpms(useAlertRpm), max, shiftRpm);
  const mustShift = Number.isFinite(rpm) && (rpm >= shift || isOn("flags.revLimitAlert"));
  return {
    fraction: fractionOf(rpm, min, top),
    redZone: fractionOf(warning, min, top),
    flashes: flashAtMax && mustShift && blinks(nowMs, SHIFT_FLASH_PERIOD_MS),
  };
}

function SmoothBar(props: Props) {
  const { palette } = useWidget();
  const marker = useLiveElement();
  const level = (nowMs: number) => {
    const { fraction, redZone, flashes } = readRevs(props, nowMs);
    marker.styleOf("left", redZone, percent);
    return {
      to: fraction,
      color: flashes ? palette.blue : colourRamp(fraction, props.colors, palette.track),
    };
  };
  return (
    <Meter read={level}>
      <div ref={marker.ref} className="w-red-zone" />
    </Meter>
  );
}

function SegmentedBar(props: Props) {
  const { palette } = useWidget();
  const lamps = useLiveElements(props.segments);
  const colors = lamps.map((_, index) =>
    colourRamp(index / (lamps.length - 1), props.colors, palette.track),
  );
  useTick((nowMs) => {
    const { fraction, flashes } = readRevs(props, nowMs);
    const lit = Math.round(fraction * lamps.length);
    lamps.forEach((lamp, index) =>
      light(lamp, index < lit && (flashes ? palette.blue : colors[index]), palette.off, 0),
    );
  });
  return (
    <div className="w-rpm-segments w-grow">
      {lamps.map((lamp, index) => (
        <div key={index} ref={lamp.ref} className="w-grow" />
      ))}
    </div>
  );
}

/**
 * Making a number format costs tens of milliseconds the first time a page does it, so one per
 * language serves every widget, and it is made on the first reading there is, not as the dashboard
 * first renders.
 */
const groupedFormat = memoized(
  4,
  (language: string) => new Intl.NumberFormat(localeOf(language), { maximumFractionDigits: 0 }),
);

function RpmValue() {
  const { inner, language } = useWidget();
  const read = () => {
    const rpm = live.readId("engine.rpm");
    return {
      text: Number.isFinite(rpm) ? groupedFormat(language).format(rpm) : NO_VALUE,
      unit: "RPM",
    };
  };
  return (
    <LiveValue
      className="w-rpm-value"
      read={read}
      fontSize={Math.min(inner.height * 1.1, inner.width * 0.07)}
    />
  );
}

function RpmBar(props: Props) {
  return (
    <div className="w-row w-grow">
      {props.segments > 1 ? <SegmentedBar {...props} /> : <SmoothBar {...props} />}
      {props.showValue && <RpmValue />}
    </div>
  );
}

export const rpmBar = propertySheet(RpmBar, OPTIONS);
