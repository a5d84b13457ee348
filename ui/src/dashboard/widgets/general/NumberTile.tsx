import { useChannel, useChannelLabel, useFormat } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";
import "./NumberTile.css";

const OPTIONS = {
  channel: option.channel(),
  layout: option.select({ en: "Layout", pt: "Disposição" }, "stacked", [
    ["stacked", { en: "Label above", pt: "Rótulo acima" }],
    ["inline", { en: "Inline", pt: "Na mesma linha" }],
    ["valueOnly", { en: "Value only", pt: "Só o valor" }],
  ]),
  valueScale: option.number({ en: "Value size scale", pt: "Escala do valor" }, 1, {
    min: 0.2,
    max: 3,
    step: 0.05,
  }),
};

function NumberTile({ channel, layout, valueScale }: option.Options<typeof OPTIONS>) {
  const read = useChannel(channel);
  const format = useFormat(channel);
  const label = useChannelLabel(channel);
  const scale = useWidget().style.fontSize === null ? valueScale : 1;
  const fontSize = useFontSize(layout === "inline" ? 0.7 : 0.55, 0.28) * scale;
  const content = (
    <>
      <Label text={layout === "valueOnly" ? "" : label} />
      <LiveValue read={() => format(read())} fontSize={fontSize} />
    </>
  );
  return layout === "inline" ? <div className="w-row w-inline">{content}</div> : content;
}

export const number = propertySheet(NumberTile, OPTIONS, { typography: true, valueSection: true });
