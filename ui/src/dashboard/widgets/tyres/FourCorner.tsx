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

const MODE_OPTION = option.select(["Data", "Dados"], "temperature", [
  ["temperature", "Tyre temperature", "Temperatura dos pneus"],
  ["slip", "Slip ratio", "Patinagem"],
  ["wheelSpeed", "Wheel speed", "Velocidade das rodas"],
  ["suspension", "Suspension height", "Altura da suspensão"],
  ["surface", "Surface (Packet C)", "Superfície (Pacote C)"],
  ["torque", "Torque vectors (Packet ~)", "Vetores de torque (Pacote ~)"],
  ["pressure", "Tyre pressure", "Pressão dos pneus"],
  ["wear", "Tyre wear", "Desgaste dos pneus"],
  ["brakeTemp", "Brake temperature", "Temperatura dos freios"],
  ["custom", "Custom channels", "Canais personalizados"],
]);

const OPTIONS = {
  mode: option.alsoAccepting("radius", MODE_OPTION),
  channels: option.when(
    "mode",
    "custom",
    option.channels(["Channels FL, FR, RL, RR", "Canais DE, DD, TE, TD"], []),
  ),
  layout: option.select(["Layout", "Disposição"], "car", [
    ["car", "Top-down car", "Carro visto de cima"],
    ["grid", "Grid", "Grade"],
  ]),
  carShape: option.when(
    "layout",
    "car",
    option.select(["Car", "Carro"], "auto", [
      ["auto", "From the car's class (auto)", "Pela classe do carro (auto)"],
      ["formula", "Formula / open wheel", "Fórmula / monoposto"],
      ["prototype", "Prototype (LMP, Hypercar)", "Protótipo (LMP, Hypercar)"],
      ["gt", "GT (GT3, GT4, Gr.3, Gr.4…)"],
      ["touring", "Touring / rally", "Turismo / rali"],
      ["stock", "Stock car / NASCAR"],
    ]),
  ),
  colorize: option.bool(["Color by value", "Colorir pelo valor"], true),
  // The scale colours the values, so it is offered while they are coloured.
  low: option.when(
    "colorize",
    true,
    option.number(
      ["Color scale low (display unit)", "Início da escala de cores (unidade exibida)"],
      60,
    ),
  ),
  high: option.when(
    "colorize",
    true,
    option.number(
      ["Color scale high (display unit)", "Fim da escala de cores (unidade exibida)"],
      100,
    ),
  ),
  colorStops: option.when(
    "colorize",
    true,
    option.colors(["Color scale", "Escala de cores"], ["$blue", "$green", "$amber", "$red"], 5),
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
