import { wheelChannels } from "../wheels";
import { inCategory } from "./widgetType";

export const CHASSIS_TYPES = [
  ...inCategory("Brakes", [
    {
      type: "brakes.temps4",
      name: { en: "Four brake temperatures", pt: "Temperatura dos 4 freios" },
      description: {
        en: "Brake temperatures. Color range is YOUR target.",
        pt: "Temperatura dos freios. A faixa de cores é a SUA meta.",
      },
      renderer: "fourCorner",
      icon: "LayoutGrid",
      defaultSize: { width: 300, height: 200 },
      requiredChannels: wheelChannels("brakes.*.temperature"),
      defaultConfig: { mode: "brakeTemp", layout: "grid", colorize: true, low: 200, high: 800 },
      keywords: ["brake", "freio", "disc"],
    },
  ]),
  ...inCategory("Suspension", [
    {
      type: "suspension.four",
      name: { en: "Four suspension", pt: "Suspensão (4 rodas)" },
      description: { en: "Suspension height per wheel.", pt: "Altura da suspensão por roda." },
      renderer: "fourCorner",
      icon: "LayoutGrid",
      defaultSize: { width: 260, height: 320 },
      requiredChannels: ["suspension.fl.height"],
      defaultConfig: { mode: "suspension", layout: "car", colorize: false },
    },
    {
      type: "suspension.graph",
      name: { en: "Suspension graph", pt: "Gráfico de suspensão" },
      description: { en: "Four-wheel suspension trace.", pt: "Traço da suspensão das 4 rodas." },
      renderer: "timeGraph",
      icon: "ChartLine",
      defaultSize: { width: 520, height: 200 },
      defaultConfig: { channels: wheelChannels("suspension.*.height"), window: 10 },
    },
  ]),
  ...inCategory("G-Force", [
    {
      type: "motion.gg",
      name: { en: "G-G circle", pt: "Círculo G-G" },
      description: {
        en: "Lateral vs longitudinal G (derived from speed/yaw rate).",
        pt: "G lateral vs longitudinal (derivado de velocidade e guinada).",
      },
      renderer: "gg",
      icon: "Crosshair",
      defaultSize: { width: 280, height: 280 },
      requiredChannels: ["motion.gLateral", "motion.gLongitudinal"],
      defaultConfig: { scale: "auto", trail: "short", trailSeconds: 2 },
    },
  ]),
  ...inCategory("Road", [
    {
      type: "road.banking",
      name: { en: "Derived banking", pt: "Inclinação lateral" },
      description: {
        en: "Approximate road banking from the road plane.",
        pt: "Inclinação aproximada a partir do plano da pista.",
      },
      renderer: "number",
      icon: "Mountain",
      defaultSize: { width: 200, height: 110 },
      defaultConfig: { channel: "road.banking" },
    },
  ]),
  ...inCategory("Surface", [
    {
      type: "surface.four",
      name: { en: "Four-wheel surface", pt: "Superfície (4 rodas)" },
      description: {
        en: "Surface under each tyre (Packet C).",
        pt: "Superfície sob cada pneu (Pacote C).",
      },
      renderer: "fourCorner",
      icon: "Car",
      defaultSize: { width: 260, height: 320 },
      requiredChannels: wheelChannels("surface.*"),
      defaultConfig: { mode: "surface", layout: "car" },
    },
    {
      type: "surface.offTrack",
      name: { en: "Off-track surface warning", pt: "Aviso de fora da pista" },
      description: {
        en: "App rule: any wheel on dirt/grass/sand/snow. Not a game penalty.",
        pt: "Regra do app: roda em terra/grama/areia/neve. Não é punição do jogo.",
      },
      renderer: "status",
      icon: "TriangleAlert",
      defaultSize: { width: 260, height: 80 },
      defaultConfig: {
        channel: "alerts.offTrackSurface",
        onText: "OFF TRACK",
        offText: "ON TRACK",
        onColor: "#000000",
        onBackground: "$amber",
      },
    },
  ]),
  ...inCategory("Extended", [
    {
      type: "extended.torque4",
      name: { en: "Torque vectors", pt: "Vetores de torque" },
      description: {
        en: "Torque vectoring per wheel (Packet ~, single source).",
        pt: "Vetorização de torque por roda (Pacote ~, fonte única).",
      },
      renderer: "fourCorner",
      icon: "LayoutGrid",
      defaultSize: { width: 300, height: 200 },
      requiredChannels: ["extended.torqueVector.fl"],
      defaultConfig: { mode: "torque", layout: "grid", colorize: false },
    },
  ]),
];
