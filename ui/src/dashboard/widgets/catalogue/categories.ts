import type { TextPair } from "@/i18n";

/** The heading of every widget category, in library order; the id is the English heading. */
export const CATEGORY_NAMES = {
  Essentials: { en: "Essentials", pt: "Essenciais" },
  Speed: { en: "Speed", pt: "Velocidade" },
  RPM: { en: "RPM", pt: "RPM" },
  Gear: { en: "Gear", pt: "Marcha" },
  Timing: { en: "Timing", pt: "Tempos" },
  Delta: { en: "Delta", pt: "Delta" },
  Race: { en: "Race", pt: "Corrida" },
  Fuel: { en: "Fuel", pt: "Combustível" },
  Strategy: { en: "Strategy", pt: "Estratégia" },
  Tires: { en: "Tires", pt: "Pneus" },
  Brakes: { en: "Brakes", pt: "Freios" },
  Hybrid: { en: "Hybrid", pt: "Híbrido" },
  Damage: { en: "Damage", pt: "Danos" },
  Setup: { en: "Setup", pt: "Ajustes do carro" },
  Inputs: { en: "Inputs", pt: "Pedais" },
  Steering: { en: "Steering", pt: "Volante" },
  Engine: { en: "Engine", pt: "Motor" },
  Transmission: { en: "Transmission", pt: "Transmissão" },
  Suspension: { en: "Suspension", pt: "Suspensão" },
  Motion: { en: "Motion", pt: "Movimento" },
  "G-Force": { en: "G-Force", pt: "Força G" },
  Road: { en: "Road", pt: "Pista" },
  Flags: { en: "Flags", pt: "Indicadores" },
  Surface: { en: "Surface", pt: "Superfície" },
  Vehicle: { en: "Vehicle", pt: "Veículo" },
  Session: { en: "Session", pt: "Sessão" },
  "Track Map": { en: "Track Map", pt: "Mapa da pista" },
  Charts: { en: "Charts", pt: "Gráficos" },
  Analytics: { en: "Analytics", pt: "Análise" },
  Extended: { en: "Extended", pt: "Estendido" },
  Diagnostics: { en: "Diagnostics", pt: "Diagnóstico" },
  Generic: { en: "Generic", pt: "Genéricos" },
  Decoration: { en: "Decoration", pt: "Decoração" },
} as const satisfies Record<string, TextPair>;

export type WidgetCategory = keyof typeof CATEGORY_NAMES;

export const WIDGET_CATEGORIES = Object.keys(CATEGORY_NAMES) as WidgetCategory[];
