import { useT } from "@/i18n";
import { live } from "@/telemetry/live";
import { fractionOf, wholeNumber } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { resolveToken } from "../../theme/palette";
import * as option from "../options";
import { LabelledMeter } from "../parts/LabelledMeter";
import { Meter } from "../parts/Meter";
import { propertySheet } from "../propertySheet";
import { orientationOption } from "../sharedOptions";
import "./Pedals.css";

/** Each pedal is the channel of its name under "inputs.". */
const PEDAL_COLORS = {
  throttle: "$green",
  brake: "$red",
  clutch: "$blue",
  throttleFiltered: "#1fa257",
  brakeFiltered: "#c2352c",
};

type Pedal = keyof typeof PEDAL_COLORS;

const ALL_THREE = "clutch,brake,throttle";

/** The editor offers a few sets, but a document may list any pedals in any order. */
function readPedals(stored: unknown): Pedal[] {
  const names = typeof stored === "string" ? stored.split(",").map((name) => name.trim()) : stored;
  const listed = new Set(Array.isArray(names) ? names : []);
  const known = [...listed].filter(
    (name): name is Pedal => typeof name === "string" && Object.hasOwn(PEDAL_COLORS, name),
  );
  return known.length > 0 ? known : readPedals(ALL_THREE);
}

const OPTIONS = {
  pedals: {
    ...option.select({ en: "Pedals", pt: "Pedais" }, ALL_THREE, [
      [ALL_THREE, { en: "Clutch · Brake · Throttle", pt: "Embreagem · Freio · Acelerador" }],
      ["brake,throttle", { en: "Brake · Throttle", pt: "Freio · Acelerador" }],
      ["throttle", { en: "Throttle", pt: "Acelerador" }],
      ["brake", { en: "Brake", pt: "Freio" }],
      ["brakeFiltered,throttleFiltered", { en: "Filtered (Packet ~)", pt: "Filtrados (Pacote ~)" }],
    ]),
    read: readPedals,
  },
  orientation: orientationOption("vertical"),
  showValues: option.bool({ en: "Show values", pt: "Mostrar valores" }, true),
};

function Pedals({ pedals, orientation, showValues }: option.Options<typeof OPTIONS>) {
  const t = useT();
  const { inner, palette } = useWidget();
  const vertical = orientation === "vertical";
  const fontSize = vertical
    ? Math.min(inner.height * 0.13, (inner.width / pedals.length) * 0.6)
    : Math.min(inner.width * 0.1, (inner.height / pedals.length) * 0.8);
  return (
    <div className="w-pedals w-grow" data-orientation={orientation}>
      {pedals.map((pedal) => {
        const channel = `inputs.${pedal}`;
        const color = resolveToken(PEDAL_COLORS[pedal], palette);
        return (
          <LabelledMeter
            key={pedal}
            label={t(`widget.pedal.${pedal}`)}
            read={showValues ? () => ({ text: wholeNumber(live.readId(channel)) }) : undefined}
            fontSize={fontSize}
            layout={vertical ? "column" : "row"}
          >
            <Meter
              vertical={vertical}
              read={() => ({ to: fractionOf(live.readId(channel), 0, 100), color })}
            />
          </LabelledMeter>
        );
      })}
    </div>
  );
}

export const pedals = propertySheet(Pedals, OPTIONS);
