/** The remote engineer's messages as the game overlay shows them over the game. */

import type { EngineerMessage } from "@/bridge/methods/overlay";

export type EngineerMessageKind = "box" | "push" | "fuel" | "tyres" | "info";

/** How long each kind of message stays on screen. */
export const MESSAGE_SHOWN_MS: Record<EngineerMessageKind, number> = {
  box: 20_000,
  push: 8_000,
  fuel: 12_000,
  tyres: 12_000,
  info: 10_000,
};

const MAX_MESSAGE_CHARS = 140;

export interface ShownMessage {
  kind: EngineerMessageKind;
  text: string;
  shownMs: number;
}

function isKind(kind: unknown): kind is EngineerMessageKind {
  return typeof kind === "string" && Object.hasOwn(MESSAGE_SHOWN_MS, kind);
}

/** Any kind the overlay does not know counts as information; the text is cut by characters. */
export function shownMessage(event: Partial<EngineerMessage> | null | undefined): ShownMessage {
  const kind = isKind(event?.kind) ? event.kind : "info";
  const text = typeof event?.text === "string" ? event.text : "";
  return {
    kind,
    text: Array.from(text).slice(0, MAX_MESSAGE_CHARS).join(""),
    shownMs: MESSAGE_SHOWN_MS[kind],
  };
}
