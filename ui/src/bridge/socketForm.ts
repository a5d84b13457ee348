import type { PushedEvent } from "./events";
import type { InterfaceBridge } from "./form";

const DEVELOPMENT_PORT = "37840";
const REPLY_TIMEOUT_MS = 10_000;
const RECONNECT_DELAY_MS = 1000;

interface ReplyMessage {
  t: "reply";
  id: number;
  ok: boolean;
  result?: unknown;
  error?: string;
}

interface PendingCall {
  resolve(result: unknown): void;
  reject(error: unknown): void;
  timer: ReturnType<typeof setTimeout>;
}

/** The overlay server that served this page, or else the development bridge. */
export function socketAddress(page: Pick<Location, "search" | "protocol" | "host">): string {
  const query = new URLSearchParams(page.search);
  const port = query.get("devbridge");
  if (query.has("overlay") && port === null && page.protocol === "http:") {
    return `ws://${page.host}/ws`;
  }
  return `ws://127.0.0.1:${port?.match(/^\d{4,5}$/) ? port : DEVELOPMENT_PORT}`;
}

/** Rejects when the socket never opens; once it has, it reconnects for ever. */
export function connectSocket(
  address: string,
  dispatch: (event: PushedEvent) => void,
): Promise<InterfaceBridge> {
  const pending = new Map<number, PendingCall>();
  let socket: WebSocket;
  let nextId = 1;
  let everOpened = false;

  function take(id: number): PendingCall | undefined {
    const call = pending.get(id);
    clearTimeout(call?.timer);
    pending.delete(id);
    return call;
  }

  function call(method: string, params: object = {}): Promise<unknown> {
    return new Promise((resolve, reject) => {
      if (socket.readyState !== WebSocket.OPEN) {
        throw new Error("bridge not connected");
      }
      const id = nextId++;
      socket.send(JSON.stringify({ id, method, params }));
      const giveUp = () => take(id)?.reject(new Error(`bridge response timeout: ${method}`));
      pending.set(id, { resolve, reject, timer: setTimeout(giveUp, REPLY_TIMEOUT_MS) });
    });
  }

  function receive(message: ReplyMessage | PushedEvent): void {
    if (message.t !== "reply") {
      dispatch(message);
    } else if (message.ok) {
      take(message.id)?.resolve(message.result);
    } else {
      take(message.id)?.reject(new Error(message.error ?? "error"));
    }
  }

  return new Promise((resolve, reject) => {
    function open(): void {
      socket = new WebSocket(address);
      socket.onmessage = ({ data }: MessageEvent<string>) => receive(JSON.parse(data));
      socket.onopen = () => {
        everOpened = true;
        resolve({ kind: "ws", native: false, call });
      };
      socket.onclose = () => {
        for (const id of pending.keys()) {
          take(id)?.reject(new Error("bridge disconnected"));
        }
        if (everOpened) {
          setTimeout(open, RECONNECT_DELAY_MS);
        } else {
          reject(new Error("dev bridge unavailable"));
        }
      };
    }
    open();
  });
}
