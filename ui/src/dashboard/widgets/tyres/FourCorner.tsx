import { useLive } from "@/state/live";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { propertySheet } from "../propertySheet";
import { wheelChannels, WHEELS, type Wheel } from "../wheels";
import { CarDiagram } from "./CarDiagram";
import { carShapeOf } from "./carShape";
import { readCorner, treadBands } from "./corner";
import { CornerCell, CornerGrid } from "./CornerGrid";

const CHANNELS_BY_MODE = {
  temperature: wheelChannels("tyres.*.temperature"),
  slip: wheelChannels("tyres.*.slip"),
  wheelSpeed: wheelChannels("wheels.*.linearSpeed"),
  suspension: wheelChannels("suspension.*.height"),
  surface: wheelChannels("surface.*"),
  torque: wheelChannels("extended.torqueVector.*"),
  radius: wheelChannels("tyres.*.radius"),
  pressure: wheelChannels("tyres.*.pressure"),
  wear: wheelChannels("tyres.*.wear"),
  brakeTemp: wheelChannels("brakes.*.temperature"),
};

const MODE_OPTION = option.select({ en: "Data", pt: "Dados" }, "temperature", [
  ["temperature", { en: "Tyre temperature", pt: "Temperatura dos pneus" }],
  ["slip", { en: "Slip ratio", pt: "Patinagem" }],
  ["wheelSpeed", { en: "Wheel speed", pt: "Velocidade das rodas" }],
  ["suspension", { en: "Suspension height", pt: "Altura da suspensão" }],
  ["surface", { en: "Surface (Packet C)", pt: "Superfície (Pacote C)" }],
  ["torque", { en: "Torque vectors (Packet ~)", pt: "Vetores de torque (Pacote ~)" }],
  ["pressure", { en: "Tyre pressure", pt: "Pressão dos pneus" }],
  ["wear", { en: "Tyre wear", pt: "Desgaste dos pneus" }],
  ["brakeTemp", { en: "Brake temperature", pt: "Temperatura dos freios" }],
  ["custom", { en: "Custom channels", pt: "Canais personalizados" }],
]);

const OPTIONS = {
  mode: option.alsoAccepting("radius", MODE_OPTION),
  channels: option.when(
    "mode",
    "custom",
    option.channels({ en: "Channels FL, FR, RL, RR", pt: "Canais DE, DD, TE, TD" }, []),
  ),
  layout: option.select({ en: "Layout", pt: "Disposição" }, "car", [
    ["car", { en: "Top-down car", pt: "Carro visto de cima" }],
    ["grid", { en: "Grid", pt: "Grade" }],
  ]),
  carShape: option.when(
    "layout",
    "car",
    option.select({ en: "Car", pt: "Carro" }, "auto", [
      ["auto", { en: "From the car's class (auto)", pt: "Pela classe do carro (auto)" }],
      ["formula", { en: "Formula / open wheel", pt: "Fórmula / monoposto" }],
      ["prototype", { en: "Prototype (LMP, Hypercar)", pt: "Protótipo (LMP, Hypercar)" }],
      ["gt", { en: "GT (GT3, GT4, Gr.3, Gr.4…)", pt: "GT (GT3, GT4, Gr.3, Gr.4…)" }],
      ["touring", { en: "Touring / rally", pt: "Turismo / rali" }],
      ["stock", { en: "Stock car / NASCAR", pt: "Stock car / NASCAR" }],
    ]),
  ),
  colorize: option.bool({ en: "Color by value", pt: "Colorir pelo valor" }, true),
  // The scale colours the values, so it is offered while they are coloured.
  low: option.when(
    "colorize",
    true,
    option.number(
      { en: "Color scale low (display unit)", pt: "Início da escala de cores (unidade exibida)" },
      60,
    ),
  ),
  high: option.when(
    "colorize",
    true,
    option.number(
      { en: "Color scale high (display unit)", pt: "Fim da escala de cores (unidade exibida)" },
      100,
    ),
  ),
  colorStops: option.when(
    "colorize",
    true,
    option.colors(
      { en: "Color scale", pt: "Escala de cores" },
      ["$blue", "$green", "$amber", "$red"],
      5,
    ),
  ),
};

function FourCorner({
  mode,
  channels,
  layout,
  carShape,
  colorize,
  low,
  high,
  colorStops,
}: option.Options<typeof OPTIONS>) {
  const widget = useWidget();
  const drivenShape = useLive("meta", (meta) =>
    carShapeOf(meta["vehicle.class"], meta["vehicle.carName"]),
  );
  const cellFontSize = useFontSize(0.25, 0.18);
  const shown = mode === "custom" ? channels : CHANNELS_BY_MODE[mode];
  const scale = colorize ? { low, high, stops: colorStops } : null;
  const read = (wheel: Wheel) => readCorner(shown[WHEELS.indexOf(wheel)] ?? "", scale, widget);

  if (layout === "grid") {
    return (
      <CornerGrid>
        {WHEELS.map((wheel) => (
          <CornerCell key={wheel} wheel={wheel} read={() => read(wheel)} fontSize={cellFontSize} />
        ))}
      </CornerGrid>
    );
  }
  const readBands = (wheel: Wheel) =>
    scale && mode === "temperature" ? treadBands(wheel, scale) : "";
  return (
    <CarDiagram
      shape={carShape === "auto" ? drivenShape : carShape}
      read={read}
      readBands={readBands}
    />
  );
}

export const fourCorner = propertySheet(FourCorner, OPTIONS, { valueSection: true });
