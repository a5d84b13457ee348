#!/usr/bin/env node
// What the history pages ask the development bridge for while the driver drives, with a long
// history stored: the requests that one page sends over one lap of the GT7 demo's race, played to
// the bridge as a live game (`corvane-devtools send gt7`), by method; and the time that
// `storage_info` takes over the bridge's socket.
//
//   scripts/isolated node devtools/speed/history_requests.mjs [--laps N] [--bin DIR]
//       [--pages analysis,sessions,engineer] [--storage-rounds N]
//
// The store is devtools/window/long_history.mjs's, copied afresh for each page. `--bin` names the
// folder of the corvane-devtools to measure (build/bin by default), so that two builds can be
// set side by side on the same history. For the engineer page a second bridge follows the first,
// whose driver shares the demo, and its desk shows the last lap's analysis: its requests cross
// the link to the driver's app. A lap is counted from one "lapCompleted" notice of the driver's
// page to the next.
// It prints its figures and asserts nothing.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { parseArgs } from "node:util";
import { chromium } from "playwright";
import { dataFolder, historyOptions, playRace } from "../window/long_history.mjs";

const { values: options } = parseArgs({
  options: {
    ...historyOptions,
    pages: { type: "string", default: "analysis,sessions,engineer" },
    "storage-rounds": { type: "string", default: "50" },
  },
});
const devtools = join(options.bin, "corvane-devtools");
const laps = Number(options.laps);
const settings = { wizardDone: true, termsAccepted: 2, tourDone: 1, autoConnect: false };
const LAP_TIMEOUT_MS = 240_000;

let lastGt7Port = 41000 + Math.floor(Math.random() * 10000);
const nextGt7Ports = () => ({ receive: ++lastGt7Port, send: ++lastGt7Port });

/** A bridge on a data folder of its own: a copy of the long history, or an empty one. */
async function startBridge({ history, name }) {
  const home = mkdtempSync(join(tmpdir(), "corvane-history-requests-"));
  const dataDir = join(home, "data");
  if (history) {
    dataFolder({ laps, target: dataDir });
  }
  const gt7 = nextGt7Ports();
  const ports = ["--port", "0", "--gt7-ports", `${gt7.receive},${gt7.send}`];
  const program = spawn(devtools, ["bridge", ...ports, "--data-dir", dataDir], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const port = await new Promise((resolve, reject) => {
    program.on("close", () => reject(new Error("the bridge ended")));
    createInterface(program.stdout).on("line", (line) => {
      const found = line.match(/^listening on .*:(\d+)$/)?.[1];
      if (found) resolve(Number(found));
    });
  });
  writeFileSync(join(dataDir, "settings.json"), JSON.stringify({ ...settings, remote: { name } }));
  const children = [program];
  // The demo's race, played to the bridge's port as the game would send it: a session driven
  // live, which is stored as it goes.
  const drive = async (page) => {
    await ask(page, port, "engine_command", {
      cmd: { type: "connectLive", ip: "127.0.0.1", mode: "AUTO" },
    });
    children.push(playRace(gt7.receive));
  };
  const stop = async () => {
    for (const child of children.reverse()) {
      const ended = new Promise((resolve) => child.once("exit", resolve));
      if (child.exitCode === null && child.signalCode === null) {
        child.kill();
        await ended;
      }
    }
    rmSync(home, { recursive: true, force: true });
  };
  return { port, drive, stop };
}

// Runs in the page: asks the bridge over a socket of its own, `rounds` times one after the other,
// and answers the milliseconds of each round trip.
async function timeRequests({ port, method, params = {}, rounds }) {
  const socket = new WebSocket(`ws://127.0.0.1:${port}`);
  await new Promise((resolve) => (socket.onopen = resolve));
  const times = [];
  for (let id = 1; id <= rounds; id++) {
    const begin = performance.now();
    socket.send(JSON.stringify({ id, method, params }));
    await new Promise((resolve) => {
      socket.onmessage = ({ data }) => {
        if (JSON.parse(data).t === "reply") resolve();
      };
    });
    times.push(performance.now() - begin);
  }
  socket.close();
  return times;
}

function ask(page, port, method, params = {}) {
  return page.evaluate(
    ({ port, message }) =>
      new Promise((resolve, reject) => {
        const socket = new WebSocket(`ws://127.0.0.1:${port}`);
        socket.onopen = () => socket.send(JSON.stringify(message));
        socket.onmessage = ({ data }) => {
          const reply = JSON.parse(data);
          if (reply.t === "reply") {
            socket.close();
            return reply.ok ? resolve(reply.result) : reject(new Error(reply.error));
          }
        };
      }),
    { port, message: { id: 1, method, params } },
  );
}

/**
 * Watches the page's own socket: counts what it sends, by method, from `start()` to `stop()`, and
 * `nextLap()` resolves at the next "lapCompleted" notice that it receives.
 */
function watchPage(page) {
  let own;
  let counting = false;
  const counts = new Map();
  const waiting = [];
  page.on("websocket", (socket) => {
    own ??= socket;
    if (socket !== own) return;
    socket.on("framesent", ({ payload }) => {
      const { method } = JSON.parse(payload);
      if (counting && method && method !== "frame_ack") {
        counts.set(method, (counts.get(method) ?? 0) + 1);
      }
    });
    socket.on("framereceived", ({ payload }) => {
      if (String(payload).includes('"lapCompleted"')) {
        for (const resolve of waiting.splice(0)) resolve();
      }
    });
  });
  const nextLap = () =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no lap completed")), LAP_TIMEOUT_MS);
      waiting.push(() => {
        clearTimeout(timer);
        resolve();
      });
    });
  return {
    start: () => (counting = true),
    stop: () => ((counting = false), counts),
    nextLap,
  };
}

async function open(page, port, pageId) {
  await page.goto(`http://127.0.0.1:${port}/?devbridge=${port}`);
  await page.locator(".splash").dispatchEvent("click", {}, { timeout: 5000 }).catch(() => {});
  await page.locator(".splash").waitFor({ state: "detached" });
  await page.locator(`[data-page="${pageId}"]`).dispatchEvent("click");
  await page.locator(`.app.page-${pageId} .app-body > *`).first().waitFor();
}

/** The requests of one page over one lap; the engineer page follows a second bridge's driver. */
async function lapOfRequests(browser, pageId) {
  const driver = await startBridge({ history: true, name: "Ana" });
  const stops = [driver.stop];
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    // Laps are told by the driver's page; what is counted is sent by the page measured.
    const driving = watchPage(page);
    let watched = driving;
    if (pageId === "engineer") {
      await open(page, driver.port, "engineer");
      await driver.drive(page);
      await page.getByRole("button", { name: "Share my session" }).click();
      const code = await page.locator("textarea.engineer-code[readonly]").inputValue();
      const engineer = await startBridge({ history: false, name: "Eva" });
      stops.unshift(engineer.stop);
      const desk = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      watched = watchPage(desk);
      await open(desk, engineer.port, "engineer");
      await desk.getByLabel("Driver's code").fill(code);
      await desk.getByRole("button", { name: "Connect to the driver" }).click();
      await desk.getByTestId("desk-link-state").getByText("Live.").waitFor({ timeout: 30_000 });
      await desk.locator(".desk-analysis").getByRole("checkbox", { name: "Show" }).check();
    } else {
      await open(page, driver.port, pageId);
      await driver.drive(page);
    }
    await driving.nextLap();
    watched.start();
    await driving.nextLap();
    return watched.stop();
  } finally {
    for (const stop of stops) await stop();
  }
}

const percentiles = (times) => {
  times.sort((a, b) => a - b);
  const at = (share) => times[Math.min(times.length - 1, Math.floor(share * times.length))];
  return { median: at(0.5), p95: at(0.95), largest: times.at(-1) };
};

// `storage_info`, and beside it what any request costs: one that opens no store (`app_info`), and
// one that opens the store to find nothing (`session_metadata` of an unknown id); then the page of
// the newest sessions that the Analysis page's pickers offer, the catalogue of the history's
// games, cars and tracks, and the whole history listed.
const TIMED = [
  ["app_info", {}],
  ["session_metadata", { sessionId: "none" }],
  ["storage_info", {}],
  ["query_sessions", { filters: {}, offset: 0, limit: 50, sort: "newest" }],
  ["session_catalog", {}],
  ["list_sessions", {}],
];

async function requestTimes(browser) {
  const bridge = await startBridge({ history: true, name: "Ana" });
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${bridge.port}/?devbridge=${bridge.port}`);
    const rounds = Number(options["storage-rounds"]);
    // The first asks bring the store's schema up to date, and the next ones meet the migration's
    // writes in the write-ahead log until it is checkpointed.
    await page.evaluate(timeRequests, { port: bridge.port, method: "storage_info", rounds: 20 });
    const figures = [];
    for (const [method, params] of TIMED) {
      const times = await page.evaluate(timeRequests, { port: bridge.port, method, params, rounds });
      figures.push([method, percentiles(times)]);
    }
    return figures;
  } finally {
    await bridge.stop();
  }
}

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
try {
  console.log(`history of ${laps} laps, ${devtools}`);
  const ms = (value) => `${value.toFixed(2)} ms`;
  for (const [method, { median, p95, largest }] of await requestTimes(browser)) {
    console.log(`${method}: median ${ms(median)}, p95 ${ms(p95)}, largest ${ms(largest)}`);
  }
  for (const pageId of options.pages.split(",").filter(Boolean)) {
    const counts = await lapOfRequests(browser, pageId);
    const listed = [...counts].sort(([a], [b]) => a.localeCompare(b));
    const total = listed.reduce((sum, [, count]) => sum + count, 0);
    console.log(`${pageId}, one lap: ${total} requests`);
    for (const [method, count] of listed) console.log(`  ${method} ${count}`);
  }
} finally {
  await browser.close();
}
