/** The words for channels, their values, cars and tracks, in the user's language and game. */
import { pick, type TextPair } from "@/i18n";
import { currentGame } from "./currentGame";
import type { ChannelDef } from "./registry";

/** Stands wherever there is no value to show. */
export const NO_VALUE = "—";

/** The words for the values of enumerations; one not listed reads as its name. */
const ENUM_LABELS: Readonly<Record<string, TextPair>> = {
  UNKNOWN: { en: "UNKNOWN", pt: "DESCONHECIDO" },
  TARMAC: { en: "TARMAC", pt: "ASFALTO" },
  KERB: { en: "KERB", pt: "ZEBRA" },
  DIRT: { en: "DIRT", pt: "TERRA" },
  GRASS: { en: "GRASS", pt: "GRAMA" },
  SAND: { en: "SAND", pt: "AREIA" },
  SNOW: { en: "SNOW", pt: "NEVE" },
  DISCONNECTED: { en: "DISCONNECTED", pt: "DESCONECTADO" },
  CONNECTING: { en: "CONNECTING", pt: "CONECTANDO" },
  WAITING_FOR_GAME: { en: "WAITING FOR GAME", pt: "AGUARDANDO" },
  CONNECTED: { en: "CONNECTED", pt: "CONECTADO" },
  DECRYPTION_ERROR: { en: "DECRYPTION ERROR", pt: "ERRO DE DECODIFICAÇÃO" },
  UDP_PORT_BUSY: { en: "UDP PORT BUSY", pt: "PORTA OCUPADA" },
  CONNECTION_LOST: { en: "CONNECTION LOST", pt: "CONEXÃO PERDIDA" },
  PACKETS_RECEIVED: { en: "PACKETS RECEIVED", pt: "PACOTES RECEBIDOS" },
  WAITING: { en: "WAITING", pt: "AGUARDANDO" },
  LOADING: { en: "LOADING", pt: "CARREGANDO" },
  PAUSED: { en: "PAUSED", pt: "PAUSADO" },
  ON_TRACK: { en: "ON TRACK", pt: "NA PISTA" },
  LAP_RUNNING: { en: "LAP RUNNING", pt: "EM VOLTA" },
  NONE: { en: "NONE", pt: "NENHUM" },
  LIVE: { en: "LIVE", pt: "AO VIVO" },
  FUEL_TANK: { en: "FUEL TANK", pt: "COM TANQUE" },
  NO_FUEL_TANK: { en: "NO FUEL TANK", pt: "SEM TANQUE (ELÉTRICO)" },
  ON: { en: "ON", pt: "LIGADO" },
  OFF: { en: "OFF", pt: "DESLIGADO" },
};

const ABOUT_GT7 = /GT7|Packet|Pacote/;
const PACKET_NOTE = /\s*\([^)]*(?:Packet|Pacote|GT7 sends|GT7 envia|−1)[^)]*\)/g;
const PACKET_PHRASE = /\s+(?:in|no) (?:Packet|Pacote) [A-C~+]+/g;
const SENTENCE_GAP = /(?<=[.!?])\s+/;
const GT7_ONLY_SENTENCE =
  /^GT7:|constant in GT7|constante no GT7|\bGT7(?:'s)?\s+(?:often\s+)?(?:sends|reports|envia|informa)\b/;

/** The catalogue is worded for GT7: for another game, drops what only holds there. */
export function rewordForGame(text: string): string {
  const game = currentGame();
  if (game.id === "gt7" || !ABOUT_GT7.test(text)) {
    return text;
  }
  const kept = text
    .replace(PACKET_NOTE, "")
    .replace(PACKET_PHRASE, "")
    .split(SENTENCE_GAP)
    .filter((sentence) => !GT7_ONLY_SENTENCE.test(sentence))
    .join(" ")
    .trim();
  return (kept || text).replace(/\bGT7\b/g, game.short);
}

/** The label of a channel, or of anything else that carries one in both languages. */
export function labelOf(item: { label: string; labelPt: string }, language: string): string {
  return rewordForGame(language.startsWith("pt") ? item.labelPt : item.label);
}

export function descriptionOf(channel: ChannelDef): string {
  return rewordForGame(channel.description);
}

export function enumText(label: string, language: string): string {
  const words = ENUM_LABELS[label];
  return rewordForGame(words ? pick(words, language) : label.replaceAll("_", " "));
}

/** What the page calls a track or a car that the game does not name. */
const UNKNOWN_TRACK: TextPair = { en: "Unknown track", pt: "Pista não identificada" };
const UNKNOWN_CAR: TextPair = { en: "Unknown car", pt: "Carro não identificado" };

/** The mark the engine puts after a track it has recognised from part of a lap only. */
const PROBABLE_MARK = " (?)";

export function trackDisplayName(name: string | null | undefined, language: string): string {
  // A learned track that nobody has named yet keeps the engine's name, also while it is probable.
  const probable = isProbableTrack(name);
  if ((probable ? name?.slice(0, -PROBABLE_MARK.length) : name) === "Unknown Track") {
    return pick(UNKNOWN_TRACK, language) + (probable ? PROBABLE_MARK : "");
  }
  return name || NO_VALUE;
}

export function isProbableTrack(name: string | null | undefined): boolean {
  return name?.endsWith(PROBABLE_MARK) === true;
}

export function carDisplayName(name: string | null | undefined, language: string): string {
  const unknown = name?.match(/^Unknown Car(?: — ID (-?\d+))?$/);
  if (!unknown) {
    return name || NO_VALUE;
  }
  const words = pick(UNKNOWN_CAR, language);
  return unknown[1] ? `${words} (ID ${unknown[1]})` : words;
}

/** A text channel's value as the page shows it: the game's stand-ins for no name in words. */
export function namedText(channelId: string, text: string | undefined, language: string): string {
  switch (channelId) {
    case "session.trackName":
      return trackDisplayName(text, language);
    case "vehicle.carName":
      return carDisplayName(text, language);
    default:
      return text ?? NO_VALUE;
  }
}

/** A GT7 packet variant as drivers know it. */
export function packetName(variant: string): string {
  return variant === "TILDE" ? "~" : variant;
}
