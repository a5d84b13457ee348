import { useCallback } from "react";
import { useSettings } from "@/settings/store";
import { useCurrentGame } from "@/state/live";
import { currentGame } from "@/telemetry/currentGame";
import { TEXTS, type Language, type TextKey } from "./tables";

export type { Language, TextKey };

export type TextParams = Readonly<Record<string, string | number>>;
export type Translate = (key: TextKey, params?: TextParams) => string;

/** Built-in data that carries both languages side by side. */
export interface TextPair<Text = string> {
  en: Text;
  pt: Text;
}

/** `{name}`, or `{name:one|other}`: the word for that count, the first form only for 1 (or -1). */
const PLACEHOLDER = /\{(\w+)(?::([^{}|]*)\|([^{}]*))?\}/g;

function formFor(value: string | number, one: string, other: string): string {
  return Math.abs(Number(value)) === 1 ? one : other;
}

/** Every language setting but "pt-BR" reads as English. */
export function languageOf(setting: string): Language {
  return setting === "pt-BR" ? "pt-BR" : "en";
}

export function browserLanguage(): Language {
  return navigator.language.toLowerCase().startsWith("pt") ? "pt-BR" : "en";
}

/** For `Intl` and `toLocaleString`. */
export function localeOf(language: string): "pt-BR" | "en-US" {
  return language === "pt-BR" ? "pt-BR" : "en-US";
}

export function pick<Text>(pair: TextPair<Text>, language: string): Text {
  return language === "pt-BR" ? pair.pt : pair.en;
}

/** Whether a text that came from the native side is one of our keys. */
export function isTextKey(text: string): text is TextKey {
  return Object.hasOwn(TEXTS.en, text);
}

/**
 * Fills each `{name}` from `params`, and each `{name:one|other}` with the form for its count;
 * `{game}` is the current game unless given. It is one pass, so braces in a value (somebody's
 * name, say) are left alone.
 */
export function translate(language: string, key: TextKey, params?: TextParams): string {
  const values: TextParams = { game: currentGame().short, ...params };
  const text = TEXTS[languageOf(language)][key] ?? key;
  return text.replace(
    PLACEHOLDER,
    (placeholder, name: string, one: string | undefined, other: string | undefined) => {
      const value = values[name];
      if (value === undefined) {
        return placeholder;
      }
      return one === undefined ? String(value) : formFor(value, one, other ?? "");
    },
  );
}

export function currentLanguage(): Language {
  return languageOf(useSettings.getState().language);
}

/** For code outside components. */
export const t: Translate = (key, params) => translate(currentLanguage(), key, params);

export function useLanguage(): Language {
  return useSettings((settings) => languageOf(settings.language));
}

/** For components: they render again when the language or the game changes. */
export function useT(): Translate {
  const language = useLanguage();
  const game = useCurrentGame().short;
  return useCallback(
    (key, params) => translate(language, key, { game, ...params }),
    [language, game],
  );
}
