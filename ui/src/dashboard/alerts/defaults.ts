import { translate, type TextKey } from "@/i18n";
import { newId } from "@/base/ids";
import { gameById, gameProvides } from "@/telemetry/games";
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

/** The alerts of a new document: those that the game can feed, worded in `language`. */
export function defaultAlerts(language: string, gameId: string): DashboardAlert[] {
  const game = gameById(gameId).short.toUpperCase();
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
