import { live } from "@/telemetry/live";
import { converted, fractionOf, useConversion, wholeNumber } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { LabelledMeter } from "../parts/LabelledMeter";
import { Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import { WHEELS, type Wheel } from "../wheels";
import { useWheelLabel } from "./CornerGrid";
import { likeTheGame } from "./tyreTemperature";

/** All in °C, whatever the display unit. */
const OPTIONS = {
  min: option.number({ en: "Bar minimum", pt: "Mínimo da barra" }, 40),
  max: option.number({ en: "Bar maximum", pt: "Máximo da barra" }, 120),
  low: option.number({ en: "Cold below (your target)", pt: "Frio abaixo de (sua meta)" }, 60),
  high: option.number({ en: "Hot above (your target)", pt: "Quente acima de (sua meta)" }, 100),
};

type Props = option.Options<typeof OPTIONS>;

function TyreBar({ wheel, min, max, low, high }: Props & { wheel: Wheel }) {
  const { palette } = useWidget();
  const channel = `tyres.${wheel}.temperature`;
  const conversion = useConversion(channel);
  const level = () => {
    const celsius = live.readId(channel);
    const color = celsius < low ? palette.blue : celsius > high ? palette.red : palette.green;
    return { to: fractionOf(celsius, min, max), color };
  };
  const read = () => ({
    text: wholeNumber(
      likeTheGame(converted(live.readId(channel), conversion), conversion.unit),
      "°",
    ),
  });
  return (
    <LabelledMeter
      label={useWheelLabel(wheel)}
      read={read}
      fontSize={useFontSize(0.17, 0.12)}
      layout="column"
    >
      <Meter vertical read={level} />
    </LabelledMeter>
  );
}

function TyreBars(props: Props) {
  return (
    <div className="w-row w-grow">
      {WHEELS.map((wheel) => (
        <TyreBar key={wheel} wheel={wheel} {...props} />
      ))}
    </div>
  );
}

export const tyreBars = propertySheet(TyreBars, OPTIONS);
