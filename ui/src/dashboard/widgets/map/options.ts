import * as option from "../options";

export const MAP_OPTIONS = {
  mode: option.select({ en: "Mode", pt: "Modo" }, "simple", [
    ["simple", { en: "Simple", pt: "Simples" }],
    ["trail", { en: "Trail", pt: "Rastro" }],
    ["speed", { en: "Speed (reference lap)", pt: "Velocidade (volta de referência)" }],
    ["delta", { en: "Delta (current lap)", pt: "Delta (volta atual)" }],
    ["throttle", { en: "Throttle (reference lap)", pt: "Acelerador (volta de referência)" }],
    [
      "brake",
      { en: "Braking zones (reference lap)", pt: "Zonas de frenagem (volta de referência)" },
    ],
    ["gear", { en: "Gear (reference lap)", pt: "Marcha (volta de referência)" }],
    ["surface", { en: "Surface events (Packet C)", pt: "Eventos de superfície (Pacote C)" }],
    ["reference", { en: "Reference comparison", pt: "Comparação com a referência" }],
  ]),
  orientation: option.select({ en: "Orientation", pt: "Orientação" }, "auto", [
    ["auto", { en: "Auto (best fit)", pt: "Automática (melhor encaixe)" }],
    ["north", { en: "North up", pt: "Norte para cima" }],
    ["startFinish", { en: "Start/finish up", pt: "Largada para cima" }],
    ["manual", { en: "Manual rotation", pt: "Rotação manual" }],
  ]),
  rotation: option.when(
    "orientation",
    "manual",
    option.number({ en: "Rotation (°)", pt: "Rotação (°)" }, 0, { min: -180, max: 180, step: 1 }),
  ),
  mirror: option.bool({ en: "Mirror", pt: "Espelhar" }, false),
  zoom: option.number(
    {
      en: "Zoom (1 = whole track, >1 follows car)",
      pt: "Zoom (1 = pista inteira, >1 segue o carro)",
    },
    1,
    { min: 1, max: 8, step: 0.25 },
  ),
  lineWidth: option.number({ en: "Line width", pt: "Espessura da linha" }, 6, { min: 1, max: 24 }),
  trackColor: option.color({ en: "Track color", pt: "Cor da pista" }, "$tick"),
  markerSize: option.number({ en: "Car marker size", pt: "Tamanho do marcador do carro" }, 7, {
    min: 2,
    max: 20,
  }),
  markerColor: option.color({ en: "Car marker color", pt: "Cor do marcador do carro" }, "$red"),
  padding: option.number({ en: "Map padding", pt: "Margem do mapa" }, 14, { min: 0, max: 80 }),
  showStartFinish: option.bool({ en: "Show start/finish", pt: "Mostrar largada/chegada" }, true),
  showSectors: option.bool(
    { en: "Show custom sectors", pt: "Mostrar setores personalizados" },
    false,
  ),
  realTrack: option.bool(
    { en: "Real track (asphalt, walls, kerbs)", pt: "Pista real (asfalto, muros, zebras)" },
    false,
  ),
  showField: option.bool(
    { en: "Other cars (with their numbers)", pt: "Outros carros (com os números)" },
    true,
  ),
};

export type MapOptions = option.Options<typeof MAP_OPTIONS>;
