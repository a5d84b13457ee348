/** The page's one way to the native side. */
import type { GameId } from "@/telemetry/games";
import { dispatchEvent, ORIGIN_ID } from "./events";
import type { InterfaceBridge } from "./form";
import type { Method, Methods, Reply } from "./methods";
import type { Command } from "./methods/engine";
import { connectNative } from "./nativeForm";
import { createOfflineBridge } from "./offlineForm";
import { connectSocket, socketAddress } from "./socketForm";

let current = createOfflineBridge();
let connection: Promise<InterfaceBridge> | undefined;
let underWay: Promise<InterfaceBridge> | undefined;

/** The offline form until `connectBridge` has finished, and for good when nothing answered. */
export function currentBridge(): InterfaceBridge {
  return current;
}

export function setBridge(bridge: InterfaceBridge): void {
  current = bridge;
}

/** Connects once per page load, and never fails. */
export function connectBridge(): Promise<InterfaceBridge> {
  connection ??= underWay = openBestForm()
    .catch(currentBridge)
    .then((bridge) => {
      underWay = undefined;
      return (current = bridge);
    });
  return connection;
}

function openBestForm(): Promise<InterfaceBridge> {
  const shell = window.__CORVANE_SHELL__;
  return shell
    ? connectNative(shell, dispatchEvent)
    : connectSocket(socketAddress(location), dispatchEvent);
}

/** Rejects with an `Error` whose message is the native side's text. */
export function request<M extends Method>(
  method: M,
  ...params: Parameters<Methods[M]>
): Promise<Reply<M>> {
  const call = (bridge: InterfaceBridge) => bridge.call(method, params[0]) as Promise<Reply<M>>;
  // Events come before the connection is made. What they ask must not go to the offline form,
  // which would answer that there is no document.
  return underWay ? underWay.then(call) : call(current);
}

/** A request whose failure changes nothing for the caller: it then resolves with `undefined`. */
export function tryRequest<M extends Method>(
  method: M,
  ...params: Parameters<Methods[M]>
): Promise<Reply<M> | undefined> {
  return request(method, ...params).catch(() => undefined);
}

/** Resolves with whether the engine took the command; it reports the outcome by status and notice. */
export async function engineCommand(cmd: Command): Promise<boolean> {
  return request("engine_command", { cmd }).then(
    () => true,
    () => false,
  );
}

export async function saveDocument(json: string, game: GameId): Promise<void> {
  await request("save_document", { json, game, origin: ORIGIN_ID });
}

export async function saveSettings(json: string): Promise<void> {
  await request("save_app_settings", { json, origin: ORIGIN_ID });
}
