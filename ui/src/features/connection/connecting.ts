/** Every way to start listening to a game. The engine reports how it went through its status. */
import { errorText } from "@/base/errors";
import { currentBridge, engineCommand, request } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import type { Command } from "@/bridge/methods/engine";
import { t } from "@/i18n";
import { patchSettings, setSettings, useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";
import { gameById, type Game } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { packetName } from "@/telemetry/wording";
import { chosenPort, decimalIpv4, PORT_SETTING } from "./addresses";
import { statusMessage } from "./statusText";

const TEST_DURATION_MS = 4000;

async function localNetworkPermission(): Promise<boolean> {
  try {
    return !currentBridge().native || (await request("ensure_local_network"))?.granted !== false;
  } catch (error) {
    log("warn", `local network permission request failed: ${errorText(error)}`);
    return false;
  }
}

async function permittedOrExplained(): Promise<boolean> {
  const granted = await localNetworkPermission();
  if (!granted) {
    toast(t("conn.permissionDenied"), "error");
  }
  return granted;
}

const usesNetwork = (game: Game) => game.transport.kind !== "sharedMemory";

function detectCommand(): Command {
  const { f1Port, forzaPort } = useSettings.getState().gameConn;
  return { type: "detectGame", f1Port, forzaPort };
}

/** Connects with the stored address and port; null when the game needs an address and has none. */
function connectCommand(game: Game): Command | null {
  const { psIp, packetMode, gameConn } = useSettings.getState();
  switch (game.transport.kind) {
    case "gt7Heartbeat":
      return psIp ? { type: "connectLive", ip: decimalIpv4(psIp), mode: packetMode } : null;
    case "udpRequest":
      return gameConn.acIp
        ? { type: "connectGame", game: game.id, ip: decimalIpv4(gameConn.acIp), port: null }
        : null;
    default:
      return { type: "connectGame", game: game.id, ip: null, port: chosenPort(game.id, gameConn) };
  }
}

/** At start-up: back to the last game, or listening for any. A PlayStation cannot be detected. */
export async function connectAutomatically(): Promise<void> {
  const settings = useSettings.getState();
  const game = gameById(settings.game);
  const stored = connectCommand(game);
  const detects = settings.gameAuto && stored?.type !== "connectLive";
  const command = detects ? detectCommand() : stored;
  if (command && (!(detects || usesNetwork(game)) || (await localNetworkPermission()))) {
    await engineCommand(command);
  }
}

/** Stores what the user typed, which must be valid, and connects. Resolves with whether it started. */
export async function connectTo(
  game: Game,
  typed: { address?: string; port?: string },
): Promise<boolean> {
  if (usesNetwork(game) && !(await permittedOrExplained())) {
    return false;
  }
  const address = decimalIpv4(typed.address ?? "");
  const portSetting = PORT_SETTING[game.id];
  if (game.transport.kind === "gt7Heartbeat") {
    setSettings({ psIp: address });
  } else if (game.transport.kind === "udpRequest") {
    patchSettings("gameConn", { acIp: address });
  } else if (portSetting) {
    patchSettings("gameConn", { [portSetting]: Number(typed.port) });
  }
  const command = connectCommand(game);
  return command !== null && engineCommand(command);
}

export async function findPlayStation(): Promise<void> {
  if (await permittedOrExplained()) {
    await engineCommand({ type: "findPlayStation" });
  }
}

export async function detectGame(): Promise<void> {
  if (await permittedOrExplained()) {
    await engineCommand(detectCommand());
  }
}

/** Connects, gives the console a few seconds, and says what came of it. */
export async function testPlayStation(address: string): Promise<void> {
  if (!(await connectTo(gameById("gt7"), { address }))) {
    return;
  }
  await new Promise((resume) => setTimeout(resume, TEST_DURATION_MS));
  const { status } = live;
  if (
    status?.source === "live" &&
    (status.state === "CONNECTED" || status.state === "PACKETS_RECEIVED")
  ) {
    const rate = Math.round(status.packetRate);
    toast(t("conn.test.ok", { rate, p: packetName(status.packetType ?? "?") }), "success");
  } else {
    toast(failedTestText(status), "warning");
  }
}

/** The waiting message already opens with the missing telemetry, so it is not said twice. */
function failedTestText(status: EngineStatus | null): string {
  const reason = statusMessage(t, status);
  return status?.messageKey === "conn.msg.waiting"
    ? reason
    : t("conn.test.fail", { reason }).trim();
}
