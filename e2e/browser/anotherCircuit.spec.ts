import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const DEVTOOLS =
  process.env.CORVANE_DEVTOOLS ?? join(import.meta.dirname, "../../build/bin/corvane-devtools");
const SPA = join(
  import.meta.dirname,
  "../../../shared/games/captures/gt7-c-spa-3laps-derived.udp.gz",
);

interface Shown {
  session: string;
  track: string | null;
  name: string;
  points: number;
}

interface StoredSession {
  id: string;
  trackName: string;
  laps: number;
}

interface StoredLap {
  lapId: string;
  number: number;
}

interface Trace {
  t: number[];
  channels: Record<string, (number | null)[]>;
}

/** Keeps, over a socket of the page's own, every track that the program shows and its link state. */
function watchProgram(page: Page, port: number) {
  return page.evaluate((port) => {
    const seen = { shown: [] as Shown[], states: [] as string[] };
    Object.assign(window, { seen });
    const socket = new WebSocket(`ws://127.0.0.1:${port}`);
    socket.onmessage = ({ data }) => {
      const event = JSON.parse(data);
      if (event.t === "session") {
        const { sessionId, track } = event.d;
        seen.shown.push({
          session: sessionId,
          track: track.id,
          name: track.name,
          points: track.points.length,
        });
      } else if (event.t === "status") {
        seen.states.push(event.d.state);
      }
    };
    return new Promise((resolve) => (socket.onopen = resolve));
  }, port);
}

const seen = (page: Page) =>
  page.evaluate(() => (window as unknown as { seen: { shown: Shown[]; states: string[] } }).seen);

/** What `corvane-devtools send` plays, and the name the program comes to give the circuit. */
const CIRCUITS = {
  "the simulated circuit": { what: "gt7", speed: "20", name: /^Unknown Track$/ },
  Spa: { what: SPA, speed: "10", name: /Spa/ },
};

for (const [before, after] of [
  ["the simulated circuit", "Spa"],
  ["Spa", "the simulated circuit"],
] as const) {
  test(`a session on ${after} shows and measures nothing on ${before}`, async ({
    corvane,
    page,
    bridge,
  }) => {
    test.skip(!existsSync(SPA), `no capture at ${SPA}`);
    test.setTimeout(180_000);
    await corvane.open("dashboard");
    await watchProgram(page, await bridge.port());
    await corvane.request("engine_command", {
      cmd: { type: "connectLive", ip: "127.0.0.1", mode: "AUTO" },
    });
    const port = String(bridge.gt7Ports.receive);
    const drive = ({ what, speed }: { what: string; speed: string }) =>
      promisify(execFile)(DEVTOOLS, [
        "send",
        what,
        "--port",
        port,
        "--speed",
        speed,
        "--laps",
        "2",
      ]);

    // The first circuit, until the program knows it.
    await drive(CIRCUITS[before]);
    await expect.poll(async () => (await seen(page)).shown.at(-1)?.points).toBeGreaterThan(10);
    const first = (await seen(page)).shown.at(-1)!;
    // The line falls silent, then another car drives the other circuit.
    await expect.poll(async () => (await seen(page)).states.at(-1)).toBe("CONNECTION_LOST");
    await drive(CIRCUITS[after]);

    const { shown } = await seen(page);
    const second = shown.slice(shown.findLastIndex(({ session }) => session === first.session) + 1);
    // Nothing of the old circuit, until the new one itself is known.
    expect(second[0]).toMatchObject({ track: null, name: "Unknown Track", points: 0 });
    expect(second.map(({ track }) => track)).not.toContain(first.track);
    expect(second.at(-1)).toMatchObject({ track: expect.any(String), name: CIRCUITS[after].name });
    // The dashboard's map draws it.
    await expect(page.locator(".w-map")).not.toHaveCount(0);
    await expect(page.locator(".w-map-learning")).toHaveCount(0);

    const sessionId = second[0]!.session;
    const sessions = await corvane.request<StoredSession[]>("list_sessions");
    expect(sessions.find(({ id }) => id === sessionId)?.trackName).toMatch(CIRCUITS[after].name);
    const laps = await corvane.request<StoredLap[]>("list_laps", { sessionId });
    const { lapId } = laps.find(({ number }) => number === 1)!;
    const trace = await corvane.request<Trace>("lap_trace", { sessionId, lapId });
    // Its first lap's progress runs from the line to the line, on the new circuit's own line.
    const progress = trace.channels["timing.lapProgress"]!;
    const known = progress.filter((value): value is number => value !== null);
    expect(known.length / progress.length).toBeGreaterThan(0.95);
    expect(known[0]).toBeLessThan(0.02);
    expect(known.at(-1)).toBeGreaterThan(0.98);
    const backwards = known.filter((value, index) => index > 0 && value < known[index - 1]! - 0.01);
    expect(backwards).toEqual([]);
  });
}
