/** The engine's status in words. */
import type { Tone } from "@/controls";
import { isTextKey, type TextKey, type Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { useSettings } from "@/settings/store";
import { currentGame } from "@/telemetry/currentGame";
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

/** Why the connection is in its state; empty when there is nothing to add. */
export function statusMessage(t: Translate, status: EngineStatus | null): string {
  const key = status?.messageKey;
  if (!key || !isTextKey(key)) {
    return key ? nativeErrorText(key) : "";
  }
  // Game detection reports as GT7, but has no port of its own.
  if (key === "conn.msg.portBusy" && status.game === "gt7" && !status.localPort) {
    return t("conn.msg.portsBusy", { ports: DETECTED_GAMES.map(listeningPort).join(", ") });
  }
  if (key === "conn.msg.idle" && currentGame().id !== "gt7") {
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

/** "Connected · C · 60 Hz". */
export function statusLabel(t: Translate, status: EngineStatus | null): string {
  if (!status) {
    return t("conn.state.DISCONNECTED");
  }
  const game = gameById(status.game);
  const parts = [t(stateKey(status))];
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
