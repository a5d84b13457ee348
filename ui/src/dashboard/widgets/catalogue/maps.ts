import type { TextPair } from "@/i18n";
import { inCategory, type WidgetTypeEntry } from "./widgetType";

function trackMap(
  mode: string,
  name: TextPair,
  description: TextPair,
  ...extraChannels: string[]
): WidgetTypeEntry {
  return {
    type: `map.${mode}`,
    name,
    description,
    renderer: "trackMap",
    icon: "Map",
    defaultSize: { width: 420, height: 360 },
    requiredChannels: ["motion.position.x", "motion.position.z", ...extraChannels],
    defaultConfig: { mode },
  };
}

export const MAP_TYPES = inCategory("Track Map", [
  trackMap(
    "trail",
    { en: "Track map — trail", pt: "Mapa — rastro" },
    { en: "Centerline + current lap breadcrumb.", pt: "Linha + rastro da volta atual." },
  ),
  trackMap(
    "speed",
    { en: "Track map — speed", pt: "Mapa — velocidade" },
    { en: "Reference lap colored by speed.", pt: "Volta de referência colorida por velocidade." },
  ),
  trackMap(
    "delta",
    { en: "Track map — delta", pt: "Mapa — delta" },
    {
      en: "Current lap colored by time gained/lost.",
      pt: "Volta atual colorida por tempo ganho/perdido.",
    },
    "delta.live",
  ),
  trackMap(
    "throttle",
    { en: "Track map — throttle", pt: "Mapa — acelerador" },
    { en: "Throttle around the reference lap.", pt: "Acelerador ao longo da referência." },
  ),
  trackMap(
    "brake",
    { en: "Track map — braking", pt: "Mapa — frenagens" },
    { en: "Braking zones of the reference lap.", pt: "Zonas de frenagem da referência." },
  ),
  trackMap(
    "gear",
    { en: "Track map — gear", pt: "Mapa — marcha" },
    { en: "Gear used around the reference lap.", pt: "Marcha ao longo da referência." },
  ),
  trackMap(
    "surface",
    { en: "Track map — surface", pt: "Mapa — superfície" },
    { en: "Kerb and off-track events (Packet C).", pt: "Zebras e saídas de pista (Pacote C)." },
    "surface.fl",
  ),
  trackMap(
    "reference",
    { en: "Track map — reference", pt: "Mapa — referência" },
    { en: "Current lap route vs reference route.", pt: "Trajetória atual vs referência." },
  ),
]);
