import { KeyValueGrid } from "@/controls";
import { localeOf, useLanguage, useT, type TextKey, type Translate } from "@/i18n";
import { useLive } from "@/state/live";
import { gameById } from "@/telemetry/games";
import type { EngineStatus } from "@/telemetry/records";
import { NO_VALUE, packetName } from "@/telemetry/wording";
import { formatAge, formatRate, oneDecimal } from "./statusText";

/** A row whose value is null is left out. */
type Row = [label: TextKey, value: string | number | null];

function trafficRows(status: EngineStatus, locale: string): Row[] {
  return [
    ["diag.packets", status.packetsReceived.toLocaleString(locale)],
    ["diag.rate", formatRate(status.packetRate)],
    ["diag.age", formatAge(status.lastPacketAgeMs, locale)],
  ];
}

function playStationRows(status: EngineStatus, locale: string, t: Translate): Row[] {
  return [
    ["diag.psip", status.psIp ?? NO_VALUE],
    ["diag.port", status.localPort || (gameById("gt7").transport.port ?? NO_VALUE)],
    ["diag.requested", packetName(status.requested ?? NO_VALUE)],
    ["diag.type", packetName(status.packetType ?? NO_VALUE)],
    ...trafficRows(status, locale),
    ["diag.id", status.packetId ?? NO_VALUE],
    ["diag.dropped", status.droppedEstimate],
    ["diag.loss", `${oneDecimal(status.packetLossPct, locale)} %`],
    [
      "diag.heartbeat",
      t("diag.heartbeatSent", {
        n: status.heartbeatsSent,
        age: formatAge(status.heartbeatAgeMs, locale),
      }),
    ],
    ["diag.decryptErrors", status.decryptErrors],
    ["diag.ignored", status.ignoredPackets],
    ["diag.lastError", status.lastError],
  ];
}

function gameRows(status: EngineStatus, locale: string): Row[] {
  return [
    ["game.label", gameById(status.game).name],
    ["diag.port", status.localPort || NO_VALUE],
    ...trafficRows(status, locale),
    ["diag.unread", status.unknownSizes.toLocaleString(locale)],
    ["diag.ignored", status.ignoredPackets],
    ["game.pcIp", status.psIp],
    ["diag.lastError", status.lastError],
  ];
}

export function DiagnosticsGrid() {
  const t = useT();
  const locale = localeOf(useLanguage());
  const status = useLive("status");
  if (!status) {
    return null;
  }
  const rows =
    gameById(status.game).id === "gt7"
      ? playStationRows(status, locale, t)
      : gameRows(status, locale);
  const entries = rows
    .filter(([, value]) => value !== null)
    .map(([label, value]) => [t(label), value] as const);
  return <KeyValueGrid className="diag-grid" entries={entries} />;
}
