import { afterEach, beforeEach, describe, expect, onTestFinished, test, vi } from "vitest";
import { connectBridge, currentBridge, request, setBridge } from "./bridge";
import { dispatchEvent, onEvent, ORIGIN_ID, type PushedEvent } from "./events";
import { onFlush, onPaneClose } from "./flush";
import { log } from "./log";
import { connectNative, type Shell } from "./nativeForm";
import { createOfflineBridge } from "./offlineForm";
import { connectSocket, socketAddress } from "./socketForm";
import { fakeNativeSide } from "./testing/fakeNativeSide";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test("the shell gets one acknowledgement per drawn frame", async () => {
  vi.stubGlobal("requestAnimationFrame", (draw: () => void) => setTimeout(draw, 16));
  let push!: (event: PushedEvent) => void;
  const request = vi.fn().mockResolvedValue(null);
  await connectNative({ request, subscribe: async (listener) => (push = listener) }, vi.fn());
  const frame: PushedEvent = { t: "frame", d: { seq: 1, t: 0, cap: 4, source: 1, v: [] } };

  push(frame);
  push(frame);
  expect(request).not.toHaveBeenCalled();
  vi.advanceTimersByTime(16);
  push(frame);
  vi.advanceTimersByTime(100);
  expect(request.mock.calls).toEqual([
    ["frame_ack", {}],
    ["frame_ack", {}],
  ]);
});

test("a request made while the shell is subscribing goes to the shell", async () => {
  let early!: Promise<string | null>;
  const before = currentBridge();
  onTestFinished(() => setBridge(before));
  const shell: Shell = {
    request: async () => "stored",
    async subscribe() {
      await Promise.resolve();
      early = request("load_document", { game: "f1" });
    },
  };
  vi.stubGlobal("window", { __CORVANE_SHELL__: shell });
  await connectBridge();
  expect(await early).toBe("stored");
});

describe("the WebSocket form", () => {
  class FakeSocket {
    static readonly OPEN = 1;
    static latest: FakeSocket;
    readyState = 0;
    onopen!: () => void;
    onclose!: () => void;
    onmessage!: (message: { data: string }) => void;
    send = vi.fn();
    constructor() {
      FakeSocket.latest = this;
    }
    open() {
      this.readyState = FakeSocket.OPEN;
      this.onopen();
    }
    close() {
      this.readyState = 3;
      this.onclose();
    }
    reply(message: object) {
      this.onmessage({ data: JSON.stringify({ t: "reply", ...message }) });
    }
  }
  beforeEach(() => void vi.stubGlobal("WebSocket", FakeSocket));

  function connected() {
    const connecting = connectSocket("ws://test", vi.fn());
    FakeSocket.latest.open();
    return connecting;
  }

  test.each([
    ["?overlay", "ws://10.0.0.2:8080/ws"],
    ["?overlay&devbridge=1421", "ws://127.0.0.1:1421"],
    ["?devbridge=1@evil.example", "ws://127.0.0.1:37840"],
  ])("%s connects to %s", (search, address) => {
    expect(socketAddress({ search, protocol: "http:", host: "10.0.0.2:8080" })).toBe(address);
  });

  test("matches replies by id, and gives up on a silent call", async () => {
    const bridge = await connected();
    const calls = Promise.allSettled([bridge.call("a"), bridge.call("b"), bridge.call("c")]);
    FakeSocket.latest.reply({ id: 2, ok: false, error: "refused" });
    FakeSocket.latest.reply({ id: 1, ok: true, result: 7 });
    vi.advanceTimersByTime(10_000);
    expect(await calls).toMatchObject([
      { value: 7 },
      { reason: { message: "refused" } },
      { reason: { message: "bridge response timeout: c" } },
    ]);
  });

  test("fails its calls while it is down, and reconnects", async () => {
    const bridge = await connected();
    const pending = bridge.call("a");
    FakeSocket.latest.close();
    await expect(pending).rejects.toThrow("bridge disconnected");
    await expect(bridge.call("b")).rejects.toThrow("bridge not connected");
    vi.advanceTimersByTime(1000);
    FakeSocket.latest.open();
    void bridge.call("c");
    expect(FakeSocket.latest.send).toHaveBeenCalledWith('{"id":2,"method":"c","params":{}}');
  });

  test("does not retry a socket that never opened", async () => {
    const connecting = connectSocket("ws://test", vi.fn());
    FakeSocket.latest.close();
    await expect(connecting).rejects.toThrow("dev bridge unavailable");
    expect(vi.getTimerCount()).toBe(0);
  });
});

test("offline, the newest 30 versions are kept under distinct ids", async () => {
  const bridge = createOfflineBridge();
  vi.setSystemTime(1000);
  for (let version = 0; version <= 30; version++) {
    await bridge.call("version_save", { label: "", json: `"${version}"` });
  }
  expect(await bridge.call("version_load", { id: "0000000001030" })).toBe('"30"');
  expect(await bridge.call("version_load", { id: "0000000001000" })).toBeNull();
  await expect(bridge.call("app_info")).rejects.toThrow("telemetry engine unavailable");
});

test("a window does not hear of its own saves", () => {
  const heard = vi.fn();
  onTestFinished(onEvent("synced", ({ origin }) => heard(origin)));
  dispatchEvent({ t: "synced", d: { what: "settings", origin: ORIGIN_ID } });
  dispatchEvent({ t: "synced", d: { what: "settings", origin: "other" } });
  expect(heard.mock.calls).toEqual([["other"]]);
});

test("only a failed flush hook stops a close, and pane hooks run first", async () => {
  const native = fakeNativeSide();
  const ran: string[] = [];
  onTestFinished(onFlush(() => ran.push("save")));
  onTestFinished(
    onPaneClose(() => {
      ran.push("pane");
      throw new Error("ignored");
    }),
  );
  dispatchEvent({ t: "flush", d: { requestId: 1, pane: true } });
  await vi.runAllTimersAsync();
  onTestFinished(onFlush(() => Promise.reject(new Error("disk full"))));
  dispatchEvent({ t: "flush", d: { requestId: 2 } });
  await vi.runAllTimersAsync();

  expect(ran).toEqual(["pane", "save", "save"]);
  expect(native.sent("flushed")).toEqual([
    { requestId: 1, ok: true },
    { requestId: 2, ok: false },
  ]);
});

test("a repeated text is logged once", () => {
  const native = fakeNativeSide();
  ["a", "b", "a"].forEach((text) => log("warn", text));
  expect(native.sent("log").map(({ message }) => message)).toEqual(["a", "b"]);
});
