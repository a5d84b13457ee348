/** The words for channels, their values, cars and tracks, in the user's language and game. */
import { currentGame } from "./currentGame";
import type { ChannelDef } from "./registry";

/** Stands wherever there is no value to show. */
export const NO_VALUE = "—";

const ENUM_LABELS_PT: Record<string, string> = {
  UNKNOWN: "DESCONHECIDO",
  TARMAC: "ASFALTO",
  KERB: "ZEBRA",
  DIRT: "TERRA",
  GRASS: "GRAMA",
  SAND: "AREIA",
  SNOW: "NEVE",
  DISCONNECTED: "DESCONECTADO",
  CONNECTING: "CONECTANDO",
  WAITING_FOR_GAME: "AGUARDANDO",
  CONNECTED: "CONECTADO",
  DECRYPTION_ERROR: "ERRO DE DECODIFICAÇÃO",
  UDP_PORT_BUSY: "PORTA OCUPADA",
  CONNECTION_LOST: "CONEXÃO PERDIDA",
  PACKETS_RECEIVED: "PACOTES RECEBIDOS",
  WAITING: "AGUARDANDO",
  LOADING: "CARREGANDO",
  PAUSED: "PAUSADO",
  ON_TRACK: "NA PISTA",
  LAP_RUNNING: "EM VOLTA",
  NONE: "NENHUM",
  LIVE: "AO VIVO",
  FUEL_TANK: "COM TANQUE",
  NO_FUEL_TANK: "SEM TANQUE (ELÉTRICO)",
  ON: "LIGADO",
  OFF: "DESLIGADO",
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
  const translated = language === "pt-BR" ? ENUM_LABELS_PT[label] : undefined;
  return rewordForGame(translated ?? label.replaceAll("_", " "));
}

export function trackDisplayName(name: string | null | undefined, language: string): string {
  if (name === "Unknown Track") {
    return language === "pt-BR" ? "Pista não identificada" : "Unknown track";
  }
  return name || NO_VALUE;
}

export function carDisplayName(name: string | null | undefined, language: string): string {
  const unknown = name?.match(/^Unknown Car(?: — ID (-?\d+))?$/);
  if (!unknown) {
    return name || NO_VALUE;
  }
  const words = language === "pt-BR" ? "Carro não identificado" : "Unknown car";
  return unknown[1] ? `${words} (ID ${unknown[1]})` : words;
}

/** A GT7 packet variant as drivers know it. */
export function packetName(variant: string): string {
  return variant === "TILDE" ? "~" : variant;
}
