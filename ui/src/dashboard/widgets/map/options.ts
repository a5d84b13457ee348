import * as option from "../options";

export const MAP_OPTIONS = {
  mode: option.select(["Mode", "Modo"], "simple", [
    ["simple", "Simple", "Simples"],
    ["trail", "Trail", "Rastro"],
    ["speed", "Speed (reference lap)", "Velocidade (volta de referência)"],
    ["delta", "Delta (current lap)", "Delta (volta atual)"],
    ["throttle", "Throttle (reference lap)", "Acelerador (volta de referência)"],
    ["brake", "Braking zones (reference lap)", "Zonas de frenagem (volta de referência)"],
    ["gear", "Gear (reference lap)", "Marcha (volta de referência)"],
    ["surface", "Surface events (Packet C)", "Eventos de superfície (Pacote C)"],
    ["reference", "Reference comparison", "Comparação com a referência"],
  ]),
  orientation: option.select(["Orientation", "Orientação"], "auto", [
    ["auto", "Auto (best fit)", "Automática (melhor encaixe)"],
    ["north", "North up", "Norte para cima"],
    ["startFinish", "Start/finish up", "Largada para cima"],
    ["manual", "Manual rotation", "Rotação manual"],
  ]),
  rotation: option.when(
    "orientation",
    "manual",
    option.number(["Rotation (°)", "Rotação (°)"], 0, { min: -180, max: 180, step: 1 }),
  ),
  mirror: option.bool(["Mirror", "Espelhar"], false),
  zoom: option.number(
    ["Zoom (1 = whole track, >1 follows car)", "Zoom (1 = pista inteira, >1 segue o carro)"],
    1,
    { min: 1, max: 8, step: 0.25 },
  ),
  lineWidth: option.number(["Line width", "Espessura da linha"], 6, { min: 1, max: 24 }),
  trackColor: option.color(["Track color", "Cor da pista"], "$tick"),
  markerSize: option.number(["Car marker size", "Tamanho do marcador do carro"], 7, {
    min: 2,
    max: 20,
  }),
  markerColor: option.color(["Car marker color", "Cor do marcador do carro"], "$red"),
  padding: option.number(["Map padding", "Margem do mapa"], 14, { min: 0, max: 80 }),
  showStartFinish: option.bool(["Show start/finish", "Mostrar largada/chegada"], true),
  showSectors: option.bool(["Show custom sectors", "Mostrar setores personalizados"], false),
  realTrack: option.bool(
    ["Real track (asphalt, walls, kerbs)", "Pista real (asfalto, muros, zebras)"],
    false,
  ),
  showField: option.bool(
    ["Other cars (with their numbers)", "Outros carros (com os números)"],
    true,
  ),
};

export type MapOptions = option.Options<typeof MAP_OPTIONS>;
