#!/usr/bin/env node
// What the dashboard page allocates while the GT7 demo runs, screen by screen, in Chromium: bytes a
// second and a drawn frame, and the functions that allocate most, by their own allocations.
//
//   scripts/isolated node devtools/window/allocation_probe.mjs [--seconds S] [--top N] [--screens 1,2]
//       [--interval BYTES]
//
// Needs build/bin/corvane-devtools and Debian's chromium. It builds the page without minifying and
// with source maps into a folder of its own, serves it on loopback, starts the development bridge
// on a data folder of its own, and opens the page in a headless Chromium of 1440 x 900. It asserts
// nothing.
//
// The figures come from V8's sampling heap profiler, with the objects that a collection has
// already freed kept in the profile, so they count what was allocated, not what is still alive. A
// sample is taken about every `--interval` bytes, so the figure of a function that allocates
// little is rough. Functions are named by the place they start in the page's sources, from
// ui/src or the package they come from.
//
// V8 allocates differently from JavaScriptCore, so the rates tell which code allocates, and how much
// more or less than before, rather than what the real window allocates. Above all, V8 keeps a
// fractional number that a function returns or an object holds in a small object of its own where
// JavaScriptCore keeps it in the value itself: a function that only does arithmetic, such as a scan
// of a chart's samples, shows here and allocates nothing in the window.
import { chromium } from "@playwright/test";
import { spawn } from "node:child_process";
import { createSocket } from "node:dgram";
import { once } from "node:events";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { build, preview } from "vite";
import { askOverSocket } from "../../e2e/fixtures/askOverSocket.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));
const ui = join(root, "ui");
const devtools = process.env.CORVANE_DEVTOOLS ?? join(root, "build/bin/corvane-devtools");
// Debian's own Chromium, as in the browser tests.
const chromiumPath = (process.env.PATH ?? "")
  .split(delimiter)
  .map((folder) => join(folder, "chromium"))
  .find(existsSync);
const RETURNING_USER = { wizardDone: true, termsAccepted: 2, tourDone: 1, autoConnect: false };
const SETTLE_MS = 3000;

const { values: options } = parseArgs({
  options: {
    seconds: { type: "string", default: "20" },
    top: { type: "string", default: "12" },
    screens: { type: "string", default: "1,2,3,4" },
    interval: { type: "string", default: "4096" },
  },
});
const seconds = Number(options.seconds);
const top = Number(options.top);
const screens = options.screens.split(",");
const interval = Number(options.interval);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kib = (bytes) => (bytes / 1024).toFixed(1);

async function freeUdpPort() {
  const socket = createSocket("udp4").bind(0, "127.0.0.1");
  await once(socket, "listening");
  const { port } = socket.address();
  await once(socket.close(), "close");
  return port;
}

/** The development bridge on a data folder of its own; resolves with its port and how to end it. */
async function startBridge(dataDir) {
  writeFileSync(join(dataDir, "settings.json"), JSON.stringify(RETURNING_USER));
  const ports = `${await freeUdpPort()},${await freeUdpPort()}`;
  const args = ["bridge", "--port", "0", "--data-dir", dataDir, "--gt7-ports", ports];
  const program = spawn(devtools, args, { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    program.on("error", reject);
    program.on("close", () => reject(new Error("the bridge ended before it listened")));
    createInterface(program.stdout).on("line", (line) => {
      const found = line.match(/^listening on .*:(\d+)$/)?.[1];
      if (found) {
        resolve(Number(found));
      }
    });
  });
  const stop = async () => {
    if (program.exitCode === null && program.signalCode === null) {
      program.kill();
      await once(program, "exit");
    }
  };
  return { port, stop };
}

// Source maps: the "mappings" of each built script, decoded on first use.
const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

function decodeMappings(text) {
  const lines = [];
  const state = [0, 0, 0, 0];
  for (const line of text.split(";")) {
    const segments = [];
    state[0] = 0;
    for (const segment of line.split(",")) {
      if (!segment) {
        continue;
      }
      const fields = [];
      let value = 0;
      let shift = 0;
      for (const char of segment) {
        const digit = BASE64.indexOf(char);
        value += (digit & 31) << shift;
        if (digit & 32) {
          shift += 5;
        } else {
          fields.push(value & 1 ? -(value >>> 1) : value >>> 1);
          value = shift = 0;
        }
      }
      for (let index = 0; index < Math.min(fields.length, 4); index++) {
        state[index] += fields[index];
      }
      segments.push(fields.length >= 4 ? [...state] : [state[0]]);
    }
    lines.push(segments);
  }
  return lines;
}

function sourceMaps(outDir) {
  const maps = new Map();
  const mapOf = (url) => {
    const path = new URL(url).pathname;
    if (!maps.has(path)) {
      try {
        const map = JSON.parse(readFileSync(join(outDir, `${path}.map`), "utf8"));
        maps.set(path, { sources: map.sources, lines: decodeMappings(map.mappings) });
      } catch {
        maps.set(path, null);
      }
    }
    return maps.get(path);
  };
  /** "file:line" in the page's sources, from a script's URL and 0-based line and column. */
  return (url, line, column) => {
    const map = url.startsWith("http") ? mapOf(url) : null;
    const segment = map?.lines[line]?.findLast(([at]) => at <= column);
    if (!segment || segment.length < 4) {
      return url ? `${url.replace(/^.*\//, "")}:${line + 1}` : "";
    }
    const source = map.sources[segment[1]]
      .replace(/^.*\/ui\/src\//, "")
      .replace(/^.*\/node_modules\//, "")
      .replace(/^(\.\.\/)+/, "");
    return `${source}:${segment[2] + 1}`;
  };
}

/** Self size by function, and the two callers that allocate most through each. */
function allocators(profile, locate) {
  const byPlace = new Map();
  const visit = (node, caller) => {
    const { functionName, url, lineNumber, columnNumber } = node.callFrame;
    const name = functionName || (url ? "(anonymous)" : "");
    const place = url ? locate(url, lineNumber, columnNumber) : "";
    const key = `${name} ${place}`;
    if (node.selfSize > 0) {
      const entry = byPlace.get(key) ?? { name, place, bytes: 0, callers: new Map() };
      entry.bytes += node.selfSize;
      entry.callers.set(caller, (entry.callers.get(caller) ?? 0) + node.selfSize);
      byPlace.set(key, entry);
    }
    for (const child of node.children) {
      visit(child, name || "(native)");
    }
  };
  visit(profile.head, "");
  return [...byPlace.values()].sort((a, b) => b.bytes - a.bytes);
}

// Runs in the page: counts animation frames from then on.
function countFrames() {
  const counter = { frames: 0 };
  const step = () => {
    counter.frames++;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
  window.__frames = counter;
}

async function measureScreen(page, cdp, locate, key) {
  await page.keyboard.press(key);
  // The screen's name shows for a moment after a change, and not at all for the screen on show.
  const name = await page
    .locator(".viewer-screen-name")
    .textContent({ timeout: 2000 })
    .catch(() => "the screen on show");
  await sleep(SETTLE_MS);
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  const framesBefore = await page.evaluate(() => window.__frames.frames);
  await cdp.send("HeapProfiler.startSampling", {
    samplingInterval: interval,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  const begin = performance.now();
  await sleep(seconds * 1000);
  const { profile } = await cdp.send("HeapProfiler.stopSampling");
  const elapsedS = (performance.now() - begin) / 1000;
  const frames = (await page.evaluate(() => window.__frames.frames)) - framesBefore;
  const found = allocators(profile, locate);
  const total = found.reduce((sum, entry) => sum + entry.bytes, 0);
  console.log(
    `\nscreen ${key}, ${name}: ${kib(total / elapsedS)} KiB/s, ${kib(total / frames)} KiB a frame` +
      ` (${(frames / elapsedS).toFixed(1)} frames/s); script heap ${kib(usedSize)} KiB` +
      ` after a collection`,
  );
  for (const { name: fn, place, bytes, callers } of found.slice(0, top)) {
    const [first, second] = [...callers].sort((a, b) => b[1] - a[1]);
    const from = [first, second]
      .filter((caller) => caller && caller[0])
      .map(([caller, share]) => `${caller} ${Math.round((share / bytes) * 100)} %`)
      .join(", ");
    const rate = kib(bytes / elapsedS).padStart(7);
    console.log(`  ${rate} KiB/s  ${fn || "(no function)"}  ${place}${from ? `  from ${from}` : ""}`);
  }
  return { total, elapsedS, frames };
}

async function main() {
  const home = mkdtempSync(join(tmpdir(), "corvane-allocation-"));
  const outDir = join(home, "page");
  const closers = [() => rmSync(home, { recursive: true, force: true })];
  try {
    const configFile = join(ui, "vite.config.ts");
    const built = { outDir, minify: false, sourcemap: true, emptyOutDir: true };
    await build({ root: ui, configFile, logLevel: "warn", build: built });
    const server = await preview({
      root: ui,
      configFile,
      logLevel: "warn",
      build: { outDir },
      preview: { host: "127.0.0.1", port: 0 },
    });
    closers.push(() => server.close());
    const origin = server.resolvedUrls.local[0].replace(/\/$/, "");

    const bridge = await startBridge(mkdtempSync(join(home, "data-")));
    closers.push(bridge.stop);
    const browser = await chromium.launch({ executablePath: chromiumPath });
    closers.push(() => browser.close());
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, locale: "en-US" });
    page.on("console", (message) => message.type() === "error" && console.log(message.text()));
    await page.goto(`${origin}/?devbridge=${bridge.port}`);
    await page.locator(".app").waitFor();
    await page
      .locator(".splash")
      .dispatchEvent("click", {}, { timeout: 1000 })
      .catch(() => undefined);
    await page.locator(".splash").waitFor({ state: "detached" });
    if (!(await page.locator(".app.page-dashboard").isVisible())) {
      await page.locator('[data-page="dashboard"]').dispatchEvent("click");
    }
    const message = { id: 1, method: "engine_command", params: { cmd: { type: "startDemo", game: "gt7" } } };
    await page.evaluate(askOverSocket, { port: bridge.port, message });
    await page.getByText("DEMO DATA", { exact: true }).waitFor();
    await page.evaluate(countFrames);
    console.log(`${origin}, ${seconds} s a screen, a sample every ${interval} bytes`);

    const cdp = await page.context().newCDPSession(page);
    await cdp.send("HeapProfiler.enable");
    const locate = sourceMaps(outDir);
    let total = 0;
    let elapsedS = 0;
    let frames = 0;
    for (const key of screens) {
      const screen = await measureScreen(page, cdp, locate, key);
      total += screen.total;
      elapsedS += screen.elapsedS;
      frames += screen.frames;
    }
    console.log(
      `\nall screens: ${kib(total / elapsedS)} KiB/s, ${kib(total / frames)} KiB a frame`,
    );
  } finally {
    for (const close of closers.reverse()) {
      await close();
    }
  }
}

await main();
