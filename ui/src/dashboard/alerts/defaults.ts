import { translate, type Language, type TextKey } from "@/i18n";
import { newId } from "@/base/ids";
import { GAMES, gameById, gameProvides, type Game } from "@/telemetry/games";
import type { DashboardAlert } from "../document/types";

/** The value of `connection.state` once the game has gone quiet. */
const CONNECTION_LOST = 6;

type DefaultAlert = Partial<DashboardAlert> &
  Pick<DashboardAlert, "name" | "channel" | "op"> & { message: TextKey };

const DEFAULT_ALERTS: DefaultAlert[] = [
  {
    name: "Low fuel",
    channel: "fuel.lapsRemaining",
    op: "<",
    value: 1.5,
    message: "alert.lowFuel",
  },
  {
    name: "Fuel deficit",
    channel: "fuel.surplusLaps",
    op: "<",
    message: "alert.fuelDeficit",
    severity: "critical",
    showSec: 8,
  },
  {
    name: "Connection lost",
    channel: "connection.state",
    op: "==",
    value: CONNECTION_LOST,
    message: "alert.connectionLost",
    severity: "critical",
  },
  { name: "Off track", channel: "alerts.offTrackSurface", op: "true", message: "alert.offTrack" },
  {
    name: "Rev limit",
    enabled: false,
    channel: "flags.revLimitAlert",
    op: "true",
    message: "alert.revLimit",
  },
  {
    name: "Excessive slip",
    enabled: false,
    channel: "tyres.slipAvg",
    op: ">",
    value: 20,
    abs: true,
    message: "alert.slip",
  },
  {
    name: "Wheel lock",
    enabled: false,
    channel: "alerts.lockup",
    op: "true",
    message: "alert.wheelLock",
  },
];

const shoutedName = (game: Game) => game.short.toUpperCase();

const LANGUAGES: readonly Language[] = ["en", "pt-BR"];

/** The connection-lost message as each document was given it, to the language it is in. */
const LOST_MESSAGES = new Map(
  LANGUAGES.flatMap((language) =>
    GAMES.map(
      (game) =>
        [
          translate(language, "alert.connectionLost", { game: shoutedName(game) }),
          language,
        ] as const,
    ),
  ),
);

/**
 * A document's connection-lost message names the game of its dashboards, which need not be the one
 * whose link was lost. Unless the driver has reworded it, it names the game the driver is on.
 */
export function alertMessageFor(message: string, drivers: Game): string {
  const language = LOST_MESSAGES.get(message);
  return language
    ? translate(language, "alert.connectionLost", { game: shoutedName(drivers) })
    : message;
}

/** The alerts of a new document: those that the game can feed, worded in `language`. */
export function defaultAlerts(language: string, gameId: string): DashboardAlert[] {
  const game = shoutedName(gameById(gameId));
  return DEFAULT_ALERTS.filter(({ channel }) => gameProvides(gameId, channel)).map((alert) => ({
    id: newId(),
    enabled: true,
    value: 0,
    value2: 0,
    severity: "warning",
    sound: false,
    ...alert,
    message: translate(language, alert.message, { game }),
  }));
}
