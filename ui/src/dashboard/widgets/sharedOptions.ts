/** Options that several renderers offer in the same words. */
import * as option from "./options";

export const SCALE_OPTIONS = {
  min: option.number(
    { en: "Minimum (display unit, empty = auto)", pt: "Mínimo (unidade exibida, vazio = auto)" },
    null,
  ),
  max: option.number(
    { en: "Maximum (display unit, empty = auto)", pt: "Máximo (unidade exibida, vazio = auto)" },
    null,
  ),
};

export const SEGMENTS_OPTION = option.count(
  { en: "Segments (0 = smooth)", pt: "Segmentos (0 = contínua)" },
  0,
  0,
  60,
);
export const TRACK_COLOR_OPTION = option.color(
  { en: "Track color", pt: "Cor do trilho" },
  "$track",
);
export const FLASH_AT_MAX_OPTION = option.bool(
  { en: "Flash at shift point", pt: "Piscar no ponto de troca" },
  true,
);
export const SHOW_VALUE_OPTION = option.bool({ en: "Show value", pt: "Mostrar valor" }, true);

export const DELTA_COLOR_OPTIONS = {
  fasterColor: option.color({ en: "Faster color", pt: "Cor quando mais rápido" }, "$green"),
  slowerColor: option.color({ en: "Slower color", pt: "Cor quando mais lento" }, "$red"),
};

export function orientationOption(fallback: "horizontal" | "vertical") {
  return option.select({ en: "Orientation", pt: "Orientação" }, fallback, [
    ["horizontal", { en: "Horizontal", pt: "Horizontal" }],
    ["vertical", { en: "Vertical", pt: "Vertical" }],
  ]);
}

export function deltaRangeOption(fallback: number, min: number) {
  return option.number({ en: "Range (± seconds)", pt: "Faixa (± segundos)" }, fallback, {
    min,
    max: 10,
    step: 0.1,
  });
}
