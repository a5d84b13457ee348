import type { TextPair } from "@/i18n";
import type { WidgetConfig } from "../../document/types";
import { wheelChannels } from "../wheels";
import { inCategory, type WidgetTypeEntry } from "./widgetType";

function chart(type: string, name: TextPair, defaultConfig: WidgetConfig): WidgetTypeEntry {
  return {
    type,
    name,
    description: {
      en: "Channel(s) over time with configurable window.",
      pt: "Canal(is) no tempo com janela configurável.",
    },
    renderer: "timeGraph",
    icon: "ChartLine",
    defaultSize: { width: 520, height: 180 },
    defaultConfig,
  };
}

export const CHART_TYPES = inCategory("Charts", [
  chart(
    "chart.speed",
    { en: "Speed chart", pt: "Gráfico de velocidade" },
    { channels: ["vehicle.speed"], colors: ["$blue"], window: 10 },
  ),
  chart(
    "chart.rpm",
    { en: "RPM chart", pt: "Gráfico de RPM" },
    { channels: ["engine.rpm"], colors: ["$amber"], window: 10 },
  ),
  chart(
    "chart.throttle",
    { en: "Throttle chart", pt: "Gráfico de acelerador" },
    { channels: ["inputs.throttle"], colors: ["$green"], window: 10 },
  ),
  chart(
    "chart.brake",
    { en: "Brake chart", pt: "Gráfico de freio" },
    { channels: ["inputs.brake"], colors: ["$red"], window: 10 },
  ),
  chart(
    "chart.pedals",
    { en: "Pedal history", pt: "Histórico de pedais" },
    {
      channels: ["inputs.throttle", "inputs.brake"],
      colors: ["$green", "$red"],
      window: 10,
      scale: "manual",
      min: 0,
      max: 100,
    },
  ),
  chart(
    "chart.tyreTemps",
    { en: "Tyre temperature chart", pt: "Gráfico de temperatura" },
    { channels: wheelChannels("tyres.*.temperature"), window: 60 },
  ),
  chart(
    "chart.slip",
    { en: "Tyre slip chart", pt: "Gráfico de patinagem" },
    { channels: wheelChannels("tyres.*.slip"), window: 10 },
  ),
  chart(
    "chart.suspension",
    { en: "Suspension chart", pt: "Gráfico de suspensão" },
    { channels: ["suspension.frontAvg", "suspension.rearAvg"], window: 10 },
  ),
  chart(
    "chart.suspensionFront",
    { en: "Front suspension (FL vs FR)", pt: "Suspensão dianteira (DE × DD)" },
    {
      channels: ["suspension.fl.height", "suspension.fr.height"],
      colors: ["$green", "$red"],
      window: 10,
    },
  ),
  chart(
    "chart.suspensionRear",
    { en: "Rear suspension (RL vs RR)", pt: "Suspensão traseira (TE × TD)" },
    {
      channels: ["suspension.rl.height", "suspension.rr.height"],
      colors: ["$blue", "$amber"],
      window: 10,
    },
  ),
  chart(
    "chart.fuel",
    { en: "Fuel chart", pt: "Gráfico de combustível" },
    { channels: ["fuel.level"], colors: ["$amber"], window: "lap" },
  ),
  chart(
    "chart.delta",
    { en: "Delta chart", pt: "Gráfico de delta" },
    { channels: ["delta.live"], colors: ["$purple"], window: 30 },
  ),
  chart(
    "chart.gforce",
    { en: "G-force chart", pt: "Gráfico de força G" },
    {
      channels: ["motion.gLateral", "motion.gLongitudinal"],
      colors: ["$blue", "$amber"],
      window: 10,
    },
  ),
  chart(
    "chart.wheelSpeed",
    { en: "Wheel speed chart", pt: "Gráfico de velocidade das rodas" },
    { channels: wheelChannels("wheels.*.linearSpeed"), window: 10 },
  ),
]);
