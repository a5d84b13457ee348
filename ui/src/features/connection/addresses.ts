import type { Settings } from "@/settings/document";
import type { GameId } from "@/telemetry/games";

const MIN_PORT = 1024;
const MAX_PORT = 65535;

/** Four decimal numbers up to 255; a leading zero does not make one octal. */
export function isIpv4(text: string): boolean {
  const parts = text.trim().split(".");
  return parts.length === 4 && parts.every((part) => /^\d{1,3}$/.test(part) && Number(part) <= 255);
}

/**
 * The address with its leading zeros dropped: 010.1.1.1 means 10.1.1.1, and the system's own
 * parser refuses the zeros rather than read them as decimal.
 */
export function decimalIpv4(text: string): string {
  const trimmed = text.trim();
  return isIpv4(trimmed) ? trimmed.split(".").map(Number).join(".") : trimmed;
}

export function isPort(text: string): boolean {
  return /^\d+$/.test(text) && Number(text) >= MIN_PORT && Number(text) <= MAX_PORT;
}

/** Where the port is kept, for the games that let the user choose it. */
export const PORT_SETTING: Partial<Record<GameId, "f1Port" | "forzaPort">> = {
  f1: "f1Port",
  forza: "forzaPort",
  fh: "forzaPort",
};

export function chosenPort(game: GameId, stored: Settings["gameConn"]): number | null {
  const setting = PORT_SETTING[game];
  return setting ? stored[setting] : null;
}
