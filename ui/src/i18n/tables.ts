import * as englishAreas from "./en";
import * as portugueseAreas from "./pt-BR";

export type Language = "en" | "pt-BR";

type Areas = typeof englishAreas;

export type TextKey = { [Area in keyof Areas]: keyof Areas[Area] }[keyof Areas];

/** Taking the English areas' type is what makes a missing translation a compile error. */
function merged(areas: Areas): Record<TextKey, string> {
  return Object.assign({}, ...Object.values(areas));
}

export const TEXTS: Record<Language, Record<TextKey, string>> = {
  en: merged(englishAreas),
  "pt-BR": merged(portugueseAreas),
};
