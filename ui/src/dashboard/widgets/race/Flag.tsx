import { useT } from "@/i18n";
import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import { NO_VALUE } from "@/telemetry/wording";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { Sign } from "../parts/Sign";
import { propertySheet } from "../propertySheet";

const OPTIONS = { channel: option.channel(undefined, "session.flag") };

const FLAGS = {
  GREEN: { background: "#1f9d4c", color: "#fff" },
  YELLOW: { background: "#f2c200", color: "#111" },
  DOUBLE_YELLOW: { background: "#f2c200", color: "#111" },
  BLUE: { background: "#1f6fe0", color: "#fff" },
  WHITE: { background: "#f4f4f4", color: "#111" },
  CHECKERED: {
    background: "repeating-conic-gradient(#111 0 25%, #f4f4f4 0 50%) 0 0 / 24px 24px",
    color: "#e33",
  },
  RED: { background: "#d32f2f", color: "#fff" },
  SAFETY_CAR: { background: "#f29100", color: "#111" },
  BLACK: { background: "#000", color: "#fff" },
};

function isFlag(label: string): label is keyof typeof FLAGS {
  return Object.hasOwn(FLAGS, label);
}

function Flag({ channel }: option.Options<typeof OPTIONS>) {
  const t = useT();
  const { palette } = useWidget();
  const read = () => {
    const label = channelById(channel)?.enumLabels[Math.round(live.readId(channel))] ?? "NONE";
    return isFlag(label)
      ? { text: t(`widget.flag.${label}`), ...FLAGS[label] }
      : { text: NO_VALUE, color: palette.tick };
  };
  return <Sign read={read} fontSize={useFontSize(0.4, 0.12)} />;
}

export const flag = propertySheet(Flag, OPTIONS, { typography: true });
