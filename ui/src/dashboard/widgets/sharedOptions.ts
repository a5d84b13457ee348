/** Options that several renderers offer in the same words. */
import * as option from "./options";

export const SCALE_OPTIONS = {
  min: option.number(
    ["Minimum (display unit, empty = auto)", "Mínimo (unidade exibida, vazio = auto)"],
    null,
  ),
  max: option.number(
    ["Maximum (display unit, empty = auto)", "Máximo (unidade exibida, vazio = auto)"],
    null,
  ),
};

export const SEGMENTS_OPTION = option.count(
  ["Segments (0 = smooth)", "Segmentos (0 = contínua)"],
  0,
  0,
  60,
);
export const TRACK_COLOR_OPTION = option.color(["Track color", "Cor do trilho"], "$track");
export const FLASH_AT_MAX_OPTION = option.bool(
  ["Flash at shift point", "Piscar no ponto de troca"],
  true,
);
export const SHOW_VALUE_OPTION = option.bool(["Show value", "Mostrar valor"], true);

export const DELTA_COLOR_OPTIONS = {
  fasterColor: option.color(["Faster color", "Cor quando mais rápido"], "$green"),
  slowerColor: option.color(["Slower color", "Cor quando mais lento"], "$red"),
};

export function orientationOption(fallback: "horizontal" | "vertical") {
  return option.select(["Orientation", "Orientação"], fallback, [
    ["horizontal", "Horizontal"],
    ["vertical", "Vertical"],
  ]);
}

export function deltaRangeOption(fallback: number, min: number) {
  return option.number(["Range (± seconds)", "Faixa (± segundos)"], fallback, {
    min,
    max: 10,
    step: 0.1,
  });
}
