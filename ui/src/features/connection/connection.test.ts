import { expect, onTestFinished, test, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { t } from "@/i18n";
import { useSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { setCurrentGame } from "@/telemetry/currentGame";
import { gameById } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { engineStatus } from "@/telemetry/testing/status";
import { isIpv4, isPort } from "./addresses";
import { connectTo, testPlayStation } from "./connecting";
import { statusLabel, statusMessage, statusTone } from "./statusText";

test("addresses and ports are checked", () => {
  const addresses = [
    " 192.168.0.10 ",
    "010.1.1.1",
    "192.168.0.300",
    "1.2.3",
    "1.2.3.4.5",
    "1.2.3.",
    "ps5.local",
  ];
  expect(addresses.filter(isIpv4)).toEqual([" 192.168.0.10 ", "010.1.1.1"]);
  expect(["", "1023", "1024", "65535", "65536"].filter(isPort)).toEqual(["1024", "65535"]);
});

test("connecting stores what was typed, in decimal; both Forzas share one port", async () => {
  const native = fakeNativeSide();
  await connectTo(gameById("gt7"), { address: " 010.0.0.05 " });
  await connectTo(gameById("fh"), { port: "5301" });
  expect(native.commands()).toEqual([
    { type: "connectLive", ip: "10.0.0.5", mode: "AUTO" },
    { type: "connectGame", game: "fh", ip: null, port: 5301 },
  ]);
  expect(useSettings.getState()).toMatchObject({
    psIp: "10.0.0.5",
    gameConn: { forzaPort: 5301, f1Port: 20777 },
  });
  useSettings.setState(useSettings.getInitialState());
});

test("without access to the local network nothing is stored or sent", async () => {
  const native = fakeNativeSide({ ensure_local_network: () => ({ granted: false }) });
  expect(await connectTo(gameById("ac"), { address: "10.0.0.6" })).toBe(false);
  expect([native.commands(), useSettings.getState().gameConn.acIp]).toEqual([[], ""]);
  expect(useToasts.getState().toasts).toMatchObject([{ tone: "error" }]);
});

const receiving = { source: "live", state: "CONNECTED", packetRate: 59.6 } as const;

test("a source's own failure is told in the driver's language", () => {
  useSettings.setState({ language: "pt-BR" });
  onTestFinished(() => useSettings.setState({ language: "en" }));
  const status = engineStatus({ messageKey: "Address already in use (os error 98)" });
  expect(statusMessage(t, status)).toBe("o endereço já está em uso (erro 98 do sistema)");
});

test.each<[Partial<EngineStatus>, string, string]>([
  [{ ...receiving, packetType: "TILDE" }, "ok", "Connected · ~ · 60 Hz"],
  [{ ...receiving, game: "f1" }, "ok", "Connected · F1 25 · 60 Hz"],
  [{ ...receiving, source: "demo", packetType: "C" }, "info", "DEMO DATA · C · 60 Hz"],
  [
    {
      source: "live",
      state: "WAITING_FOR_GAME",
      discovering: true,
      messageKey: "conn.msg.detecting",
    },
    "warn",
    "Detecting game…",
  ],
  [{ source: "live", state: "CONNECTION_LOST", packetType: "C" }, "err", "Connection lost"],
  [{ game: "acc" }, "neutral", "Disconnected"],
])("the badge of %j", (changes, tone, label) => {
  const status = engineStatus(changes);
  expect([statusTone(status), statusLabel(t, status)]).toEqual([tone, label]);
});

test("the badge and the message name the status's game, whichever dashboards are loaded", () => {
  setCurrentGame("forza");
  onTestFinished(() => setCurrentGame("gt7"));
  const waiting = { source: "live", state: "WAITING_FOR_GAME" } as const;
  expect(statusLabel(t, engineStatus({ ...waiting, game: "gt7" }))).toBe("Waiting for GT7");
  expect(statusMessage(t, engineStatus({ messageKey: "conn.msg.idle", game: "gt7" }))).toBe(
    t("conn.msg.idle"),
  );
  expect(statusMessage(t, engineStatus({ messageKey: "conn.msg.idle", game: "f1" }))).toBe(
    t("conn.msg.idleGame"),
  );
});

test.each([
  ["", "Not connected. Enter your PlayStation IP and press Connect."],
  [" ", "Not connected. Enter your PlayStation IP and press Connect."],
  ["192.168.0.10", "Not connected. Press Connect to receive the PlayStation's telemetry."],
])("with the address %j typed in, the idle line says what is left to do", (psIp, message) => {
  useSettings.setState({ psIp });
  onTestFinished(() => useSettings.setState({ psIp: "" }));
  expect(statusMessage(t, engineStatus({ messageKey: "conn.msg.idle" }))).toBe(message);
});

test.each<[Partial<EngineStatus>, RegExp]>([
  [{ localPort: 33740 }, /port 33740 .* retry automatically/],
  [{ game: "f1" }, /port 20777 .* connect again/],
  [{ game: "ams2" }, /port 5606 .* connect again/],
  [{ source: "live" }, /ports 20777, 5300, 5606 /],
  [{ source: "live", game: "f1" }, /ports 20777, 5300, 5606 /],
])("a busy port of %j is named, and a retry promised only for GT7", (changes, message) => {
  expect(statusMessage(t, engineStatus({ ...changes, messageKey: "conn.msg.portBusy" }))).toMatch(
    message,
  );
});

const unread = {
  source: "live",
  state: "WAITING_FOR_GAME",
  messageKey: "conn.msg.waitingGame",
  unknownSizes: 526,
} as const;

test.each<[Partial<EngineStatus>, RegExp]>([
  [{ ...unread, game: "f1" }, /not read\. In F1 25, .*UDP Format to 2025\.$/],
  [{ ...unread, game: "forza" }, /not read\. In Forza, .*packet format to “Car Dash”\.$/],
  [{ ...unread, game: "ams2" }, /not read\. In Automobilista 2, .*Project CARS 2\.$/],
  [{ ...unread, game: "fh" }, /not read\. Check the game's telemetry settings/],
  // A stream that was read once and changed format is another matter, and so is detection.
  [{ ...unread, game: "f1", packetsReceived: 3 }, /^Waiting for the game's telemetry/],
  [{ ...unread, game: "f1", discovering: true }, /^Waiting for the game's telemetry/],
  [
    { ...unread, discovering: true, messageKey: "conn.msg.detecting" },
    /not read\. In F1 25, .*2025; in Forza, .*“Car Dash”; in Automobilista 2, .*Project CARS 2\.$/,
  ],
  [{ ...unread, game: "f1", unknownSizes: 0 }, /^Waiting for the game's telemetry/],
])("datagrams that are never read are said to be in another format: %j", (changes, message) => {
  expect(statusMessage(t, engineStatus(changes))).toMatch(message);
});

test.each<[Partial<EngineStatus>, string, string]>([
  [
    { ...receiving, packetType: "TILDE" },
    "success",
    "PlayStation found · receiving GT7 telemetry · 60 packets/s · Packet ~",
  ],
  [
    { source: "live", state: "WAITING_FOR_GAME", messageKey: "conn.msg.waiting" },
    "warning",
    "No telemetry yet. Make sure Gran Turismo 7 is running and you are in a menu or on track.",
  ],
  [
    { source: "live", state: "CONNECTION_LOST", messageKey: "conn.msg.lost" },
    "warning",
    "No GT7 telemetry yet. Telemetry stopped. Reconnecting automatically…",
  ],
  [{ source: "live", state: "CONNECTING" }, "warning", "No GT7 telemetry yet."],
])("a test of four seconds ending in %j says it once", async (ending, tone, text) => {
  vi.useFakeTimers();
  onTestFinished(() => {
    vi.useRealTimers();
  });
  const native = fakeNativeSide();
  useToasts.setState({ toasts: [] });
  live.setStatus(engineStatus());
  const testing = testPlayStation("10.0.0.5");
  await vi.advanceTimersByTimeAsync(3999);
  expect(useToasts.getState().toasts).toEqual([]);
  live.setStatus(engineStatus(ending));
  await vi.advanceTimersByTimeAsync(1);
  await testing;
  expect(native.commands()).toEqual([{ type: "connectLive", ip: "10.0.0.5", mode: "AUTO" }]);
  expect(useToasts.getState().toasts).toMatchObject([{ tone, text }]);
  useSettings.setState(useSettings.getInitialState());
});
