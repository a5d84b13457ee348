import { inCategory, type WidgetTypeEntry } from "./widgetType";

const ENTRIES: WidgetTypeEntry[] = [
  {
    type: "generic.number",
    name: { en: "Generic number", pt: "Número genérico" },
    description: { en: "Bind to any channel.", pt: "Ligue a qualquer canal." },
    renderer: "number",
    defaultSize: { width: 240, height: 140 },
    defaultConfig: { channel: "vehicle.speed" },
  },
  {
    type: "generic.text",
    name: { en: "Generic text", pt: "Texto genérico" },
    description: {
      en: "Any text/enum channel (car name, track, surface…).",
      pt: "Qualquer canal de texto (carro, pista, superfície…).",
    },
    renderer: "number",
    defaultSize: { width: 380, height: 110 },
    defaultConfig: { channel: "vehicle.carName", valueScale: 0.5 },
  },
  {
    type: "generic.percentage",
    name: { en: "Generic percentage", pt: "Porcentagem genérica" },
    description: {
      en: "Percentage ring for any 0–100 channel.",
      pt: "Anel de porcentagem para qualquer canal 0–100.",
    },
    renderer: "gauge",
    defaultSize: { width: 200, height: 200 },
    defaultConfig: { channel: "fuel.percent", ring: true, min: 0, max: 100 },
  },
  {
    type: "generic.bar",
    name: { en: "Generic bar", pt: "Barra genérica" },
    description: { en: "Bar for any numeric channel.", pt: "Barra para qualquer canal numérico." },
    renderer: "bar",
    defaultSize: { width: 360, height: 80 },
    defaultConfig: { channel: "inputs.throttle" },
  },
  {
    type: "generic.gauge",
    name: { en: "Generic gauge", pt: "Medidor genérico" },
    description: {
      en: "Arc gauge for any numeric channel.",
      pt: "Medidor em arco para qualquer canal.",
    },
    renderer: "gauge",
    defaultSize: { width: 260, height: 240 },
    defaultConfig: { channel: "tyres.fl.temperature", arc: 240 },
  },
  {
    type: "generic.circular",
    name: { en: "Generic circular gauge", pt: "Medidor circular genérico" },
    description: {
      en: "Ring gauge for any numeric channel.",
      pt: "Anel para qualquer canal numérico.",
    },
    renderer: "gauge",
    defaultSize: { width: 220, height: 220 },
    defaultConfig: { channel: "engine.rpm", ring: true, ticks: 0 },
  },
  {
    type: "generic.led",
    name: { en: "Generic LED", pt: "LED genérico" },
    description: {
      en: "LED for any boolean or threshold.",
      pt: "LED para qualquer booleano ou limite.",
    },
    renderer: "led",
    defaultSize: { width: 160, height: 110 },
    defaultConfig: { channel: "flags.tcsActive", onColor: "$amber" },
  },
  {
    type: "generic.status",
    name: { en: "Generic status", pt: "Status genérico" },
    description: {
      en: "Status label for any boolean/enum channel.",
      pt: "Rótulo de status para qualquer canal booleano/enum.",
    },
    renderer: "status",
    defaultSize: { width: 200, height: 70 },
    defaultConfig: { channel: "flags.asmActive", onText: "ASM", offText: "ASM" },
  },
  {
    type: "generic.sparkline",
    name: { en: "Generic sparkline", pt: "Minigráfico genérico" },
    description: { en: "Small trend of any channel.", pt: "Tendência compacta de qualquer canal." },
    renderer: "sparkline",
    defaultSize: { width: 300, height: 100 },
    defaultConfig: { channel: "vehicle.speed", seconds: 10 },
  },
  {
    type: "generic.graph",
    name: { en: "Generic time graph", pt: "Gráfico genérico" },
    description: { en: "Up to 4 channels over time.", pt: "Até 4 canais no tempo." },
    renderer: "timeGraph",
    defaultSize: { width: 520, height: 200 },
    defaultConfig: { channels: ["vehicle.speed", "engine.rpm"], window: 10 },
  },
];

export const GENERIC_TYPES = inCategory(
  "Generic",
  ENTRIES.map((entry) => ({ ...entry, icon: "Box", keywords: ["generic", "any", "custom"] })),
);
