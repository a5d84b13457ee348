/** The engine's status in words. */
import type { Tone } from "@/controls";
import { isTextKey, type TextKey, type Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { useSettings } from "@/settings/store";
import { gameById, type GameId } from "@/telemetry/games";
import type { EngineStatus } from "@/telemetry/records";
import { NO_VALUE, packetName } from "@/telemetry/wording";
import { chosenPort } from "./addresses";

const DETECTED_GAMES: readonly GameId[] = ["f1", "forza", "ams2"];

function listeningPort(game: GameId): number | string {
  return (
    chosenPort(game, useSettings.getState().gameConn) ?? gameById(game).transport.port ?? NO_VALUE
  );
}

/** Only GT7's busy port is tried again, so the other games get a message that promises nothing. */
export function connectionMessage(t: Translate, key: TextKey, game: GameId): string {
  if (key === "conn.msg.portBusy" && game !== "gt7") {
    return t("conn.msg.portBusyGame", { port: listeningPort(game) });
  }
  return t(key);
}

/** Where each game is told which format to send, for those that can send one we do not read. */
const FORMAT_FIXES: Partial<Record<GameId, TextKey>> = {
  f1: "conn.msg.unreadFormat.f1",
  forza: "conn.msg.unreadFormat.forza",
  ams2: "conn.msg.unreadFormat.ams2",
};

/**
 * Datagrams reach the game's port and not one of them could be read: the game is sending, set to
 * a format of its other years or another protocol. The engine still waits for the game, as it
 * should; only the words would mislead.
 */
function sendsUnreadFormat(status: EngineStatus): boolean {
  return (
    status.source === "live" &&
    status.state === "WAITING_FOR_GAME" &&
    !status.discovering &&
    status.game !== "gt7" &&
    status.packetsReceived === 0 &&
    status.unknownSizes > 0
  );
}

/** Why the connection is in its state; empty when there is nothing to add. */
export function statusMessage(t: Translate, status: EngineStatus | null): string {
  if (status && sendsUnreadFormat(status)) {
    return t(FORMAT_FIXES[status.game] ?? "conn.msg.unreadFormat");
  }
  // Detection cannot tell whose the unread datagrams are, so it names the setting of each game
  // it listens for.
  if (status?.discovering && status.messageKey === "conn.msg.detecting" && status.unknownSizes) {
    return t("conn.msg.unreadFormat.detecting");
  }
  const key = status?.messageKey;
  if (!key || !isTextKey(key)) {
    return key ? nativeErrorText(key) : "";
  }
  // Only game detection is live without a port of its own: it listens on several.
  if (key === "conn.msg.portBusy" && status.source === "live" && !status.localPort) {
    return t("conn.msg.portsBusy", { ports: DETECTED_GAMES.map(listeningPort).join(", ") });
  }
  if (key === "conn.msg.idle" && status.game !== "gt7") {
    return t("conn.msg.idleGame");
  }
  if (key === "conn.msg.idle" && useSettings.getState().psIp.trim()) {
    return t("conn.msg.idleWithIp");
  }
  return connectionMessage(t, key, status.game);
}

export function statusTone(status: EngineStatus | null): Tone {
  switch (status?.state ?? "DISCONNECTED") {
    case "CONNECTED":
      return status?.source === "demo" ? "info" : "ok";
    case "DISCONNECTED":
      return "neutral";
    case "CONNECTING":
    case "WAITING_FOR_GAME":
      return "warn";
    default:
      return "err";
  }
}

function stateKey({ source, state, discovering, messageKey }: EngineStatus): TextKey {
  if (source === "demo" || source === "replay") {
    return `status.${source}`;
  }
  return discovering && messageKey === "conn.msg.detecting"
    ? "game.detecting"
    : `conn.state.${state}`;
}

export const formatRate = (perSecond: number) => `${Math.round(perSecond)} Hz`;

/**
 * "Connected · C · 60 Hz". It names the game that the status names, which is the running source's
 * even when another game has been chosen since.
 */
export function statusLabel(t: Translate, status: EngineStatus | null): string {
  if (!status) {
    return t("conn.state.DISCONNECTED");
  }
  const game = gameById(status.game);
  const parts = [t(stateKey(status), { game: game.short })];
  if (game.id !== "gt7" && status.source !== "none") {
    parts.push(game.short);
  }
  if (status.state === "CONNECTED" && status.packetType) {
    parts.push(packetName(status.packetType));
  }
  if (status.state === "CONNECTED" && (status.packetType || game.id !== "gt7")) {
    parts.push(formatRate(status.packetRate));
  }
  return parts.join(" · ");
}

/** One decimal, with the decimal comma in Portuguese. */
export function oneDecimal(value: number, locale: string): string {
  return value.toLocaleString(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
}

export function formatAge(ms: number | null, locale = "en-US"): string {
  if (ms === null) {
    return NO_VALUE;
  }
  return ms < 1000 ? `${Math.floor(ms)} ms` : `${oneDecimal(ms / 1000, locale)} s`;
}
