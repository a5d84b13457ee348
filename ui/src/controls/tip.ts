/** A small animation above a tip's text that shows what the control is about. */
export type TipMotion = "voice" | "radio" | "mic" | "toggle" | "slider" | "lap" | "fuel" | "link";

export interface TipProps {
  tip?: string;
  motion?: TipMotion;
}

/** Spread on any element to give it a tooltip: `<td {...tipAttributes(text)}>`. */
export function tipAttributes(text: string | undefined, title?: string, motion?: TipMotion) {
  return text ? { "data-tip": text, "data-tip-title": title, "data-tip-motion": motion } : {};
}
