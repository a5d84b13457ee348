import { live } from "@/telemetry/live";
import { fractionOf } from "../../runtime/channels";
import * as option from "../options";
import { CentreMark, Fill, Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  throttleColor: option.color({ en: "Throttle color", pt: "Cor do acelerador" }, "$green"),
  brakeColor: option.color({ en: "Brake color", pt: "Cor do freio" }, "$red"),
};

const halfBar = (channel: string) => fractionOf(live.readId(channel), 0, 100) / 2;

function ThrottleBrake({ throttleColor, brakeColor }: option.Options<typeof OPTIONS>) {
  return (
    <Meter read={() => ({ from: 0.5 - halfBar("inputs.brake"), to: 0.5, color: brakeColor })}>
      <Fill
        read={() => ({ from: 0.5, to: 0.5 + halfBar("inputs.throttle"), color: throttleColor })}
      />
      <CentreMark />
    </Meter>
  );
}

export const throttleBrake = propertySheet(ThrottleBrake, OPTIONS);
