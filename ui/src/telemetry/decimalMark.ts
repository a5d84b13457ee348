/** Portuguese writes the fraction after a comma. Numbers here are never grouped. */
export function withDecimalMark(text: string, language: string): string {
  return language === "pt-BR" ? text.replace(".", ",") : text;
}

/** `toFixed` in the language's decimal mark: "0.45" or "0,45". */
export function fixedIn(language: string, value: number, decimals: number): string {
  return withDecimalMark(value.toFixed(decimals), language);
}

/** At most `decimals`, without trailing zeros: "12.5" or "12,5". */
export function upToIn(language: string, value: number, decimals: number): string {
  return withDecimalMark(String(Number(value.toFixed(decimals))), language);
}
