import { WHEEL_NAMES, WHEELS, wheelChannels, type Wheel } from "../wheels";
import { inCategory, type WidgetTypeEntry } from "./widgetType";

function singleWheelTypes(wheel: Wheel): WidgetTypeEntry[] {
  const { en, pt } = WHEEL_NAMES[wheel];
  const tile = {
    renderer: "number",
    icon: "CircleDot",
    defaultSize: { width: 160, height: 110 },
  } as const;
  return [
    {
      ...tile,
      type: `tyres.${wheel}.temp`,
      name: { en: `${en} temperature`, pt: `Temperatura ${pt}` },
      description: {
        en: `Temperature reported by the game for the ${en} tyre.`,
        pt: `Temperatura do pneu ${pt} informada pelo jogo.`,
      },
      icon: "Thermometer",
      defaultConfig: { channel: `tyres.${wheel}.temperature` },
    },
    {
      ...tile,
      type: `wheels.${wheel}.speed`,
      name: { en: `${en} wheel speed`, pt: `Velocidade roda ${pt}` },
      description: {
        en: "Linear tyre speed from wheel angular velocity × radius.",
        pt: "Velocidade linear do pneu (velocidade angular × raio).",
      },
      defaultConfig: { channel: `wheels.${wheel}.linearSpeed` },
    },
    {
      ...tile,
      type: `tyres.${wheel}.slip`,
      name: { en: `${en} slip`, pt: `Patinagem ${pt}` },
      description: {
        en: "Slip ratio with low-speed dead zone.",
        pt: "Razão de patinagem com zona morta em baixa velocidade.",
      },
      defaultConfig: { channel: `tyres.${wheel}.slip` },
    },
  ];
}

export const TYRE_TYPES = inCategory("Tires", [
  ...WHEELS.flatMap(singleWheelTypes),
  {
    type: "tyres.temps4",
    name: { en: "Four-tyre temperature", pt: "Temperatura dos 4 pneus" },
    description: { en: "Four tyre temperatures in a grid.", pt: "Quatro temperaturas em grade." },
    renderer: "fourCorner",
    icon: "LayoutGrid",
    defaultSize: { width: 300, height: 200 },
    requiredChannels: wheelChannels("tyres.*.temperature"),
    defaultConfig: { mode: "temperature", layout: "grid", colorize: true, low: 60, high: 100 },
  },
  {
    type: "tyres.diagram",
    name: { en: "Tyre diagram", pt: "Diagrama dos pneus" },
    description: {
      en: "Top-down car with tyre temperatures. Color range is YOUR target, not game data.",
      pt: "Carro visto de cima com temperaturas. A faixa de cores é a SUA meta, não dado do jogo.",
    },
    renderer: "fourCorner",
    icon: "Car",
    defaultSize: { width: 260, height: 320 },
    requiredChannels: wheelChannels("tyres.*.temperature"),
    defaultConfig: { mode: "temperature", layout: "car", colorize: true, low: 60, high: 100 },
  },
  {
    type: "tyres.bars",
    name: { en: "Tyre temperature bars", pt: "Barras de temperatura" },
    description: { en: "Four vertical temperature bars.", pt: "Quatro barras verticais." },
    renderer: "tyreBars",
    icon: "ChartColumn",
    defaultSize: { width: 280, height: 220 },
    requiredChannels: wheelChannels("tyres.*.temperature"),
    defaultConfig: { min: 40, max: 120, low: 60, high: 100 },
  },
  {
    type: "wheels.speed4",
    name: { en: "Four-wheel speed", pt: "Velocidade das 4 rodas" },
    description: { en: "Linear speed of each tyre.", pt: "Velocidade linear de cada pneu." },
    renderer: "fourCorner",
    icon: "LayoutGrid",
    defaultSize: { width: 300, height: 200 },
    requiredChannels: ["wheels.fl.linearSpeed"],
    defaultConfig: { mode: "wheelSpeed", layout: "grid", colorize: false },
  },
  {
    type: "tyres.slip4",
    name: { en: "Four-wheel slip", pt: "Patinagem das 4 rodas" },
    description: {
      en: "Slip of each tyre, colored by magnitude.",
      pt: "Patinagem de cada pneu colorida pela intensidade.",
    },
    renderer: "fourCorner",
    icon: "LayoutGrid",
    defaultSize: { width: 260, height: 320 },
    requiredChannels: ["tyres.fl.slip"],
    defaultConfig: {
      mode: "slip",
      layout: "car",
      colorize: true,
      low: 0,
      high: 15,
      colorStops: ["#1d5e38", "$green", "$amber", "$red"],
    },
  },
  {
    type: "alert.wheelspin",
    name: { en: "Wheelspin alert", pt: "Alerta de patinagem" },
    description: {
      en: "Derived detection from wheel vs vehicle speed (not a game status).",
      pt: "Detecção derivada da velocidade das rodas (não é status do jogo).",
    },
    renderer: "status",
    icon: "TriangleAlert",
    defaultSize: { width: 260, height: 80 },
    defaultConfig: {
      channel: "alerts.wheelspin",
      onText: "WHEELSPIN",
      offText: "WHEELSPIN",
      onColor: "#000000",
      onBackground: "$amber",
    },
  },
  {
    type: "alert.lockup",
    name: { en: "Lockup alert", pt: "Alerta de travamento" },
    description: {
      en: "Derived detection while braking. NOT the game's ABS data.",
      pt: "Detecção derivada na frenagem. NÃO é dado de ABS do jogo.",
    },
    renderer: "status",
    icon: "TriangleAlert",
    defaultSize: { width: 260, height: 80 },
    defaultConfig: {
      channel: "alerts.lockup",
      onText: "LOCKUP",
      offText: "LOCKUP",
      onColor: "#ffffff",
      onBackground: "$red",
    },
  },
  {
    type: "tyres.pressure4",
    name: { en: "Four-tyre pressure", pt: "Pressão dos 4 pneus" },
    description: {
      en: "Live tyre pressures (unit in Settings).",
      pt: "Pressão dos pneus ao vivo (unidade nas Configurações).",
    },
    renderer: "fourCorner",
    icon: "LayoutGrid",
    defaultSize: { width: 300, height: 200 },
    requiredChannels: wheelChannels("tyres.*.pressure"),
    defaultConfig: { mode: "pressure", layout: "grid", colorize: false },
    keywords: ["pressure", "pressão", "psi"],
  },
  {
    type: "tyres.pressureTarget",
    name: { en: "Tyre pressure target", pt: "Pressão ideal dos pneus" },
    description: {
      en: "Hot pressure of each tyre while driving and how much to change the cold pressure in the garage to land in your target window (ACC presets included).",
      pt: "Pressão quente de cada pneu na pista e quanto mudar a pressão a frio na garagem para cair na sua faixa ideal (faixas do ACC prontas).",
    },
    renderer: "pressureTarget",
    defaultSize: { width: 340, height: 240 },
    requiredChannels: [
      "tyres.fl.pressure",
      "tyres.fr.pressure",
      "tyres.rl.pressure",
      "tyres.rr.pressure",
      "vehicle.speed",
    ],
    defaultConfig: { preset: "custom", targetUnit: "psi", targetLow: 26, targetHigh: 27 },
    keywords: ["pressure", "pressão", "psi", "target", "alvo", "ideal", "setup", "acerto"],
  },
  {
    type: "tyres.wear4",
    name: { en: "Four-tyre wear", pt: "Desgaste dos 4 pneus" },
    description: {
      en: "Tyre wear (0 % new, 100 % worn out).",
      pt: "Desgaste dos pneus (0 % novo, 100 % gasto).",
    },
    renderer: "fourCorner",
    icon: "LayoutGrid",
    defaultSize: { width: 260, height: 320 },
    requiredChannels: wheelChannels("tyres.*.wear"),
    defaultConfig: {
      mode: "wear",
      layout: "car",
      colorize: true,
      low: 0,
      high: 60,
      colorStops: ["#1d5e38", "$green", "$amber", "$red"],
    },
    keywords: ["wear", "desgaste"],
  },
]);
