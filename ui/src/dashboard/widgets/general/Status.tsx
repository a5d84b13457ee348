import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import { useChannelLabel, useFormat } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import * as option from "../options";
import { Sign } from "../parts/Sign";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  channel: option.channel(),
  onText: option.text({ en: "Text when on", pt: "Texto quando ligado" }, ""),
  offText: option.text({ en: "Text when off", pt: "Texto quando desligado" }, ""),
  onColor: option.color({ en: "On color", pt: "Cor ligado" }, "$amber"),
  offColor: option.color({ en: "Off color", pt: "Cor desligado" }, "$tick"),
  onBackground: option.color({ en: "On background", pt: "Fundo quando ligado" }, ""),
};

function Status({
  channel,
  onText,
  offText,
  onColor,
  offColor,
  onBackground,
}: option.Options<typeof OPTIONS>) {
  const format = useFormat(channel);
  const label = useChannelLabel(channel).toUpperCase();
  const isSwitch = channelById(channel)?.kind === "bool";
  const read = () => {
    const value = live.readId(channel);
    const on = isSwitch ? value >= 0.5 : value > 0;
    const text =
      isSwitch && Number.isFinite(value) ? (on ? onText : offText) || label : format(value).text;
    return on ? { text, color: onColor, background: onBackground } : { text, color: offColor };
  };
  return <Sign read={read} fontSize={useFontSize(0.52, 0.16)} />;
}

export const status = propertySheet(Status, OPTIONS, { typography: true });
