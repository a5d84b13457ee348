#!/usr/bin/env node
// The lap study's speed in the real window: how long a stored lap takes to appear after it is
// picked, and how much script each drawn frame of the replay costs, for the demo's own laps and for
// a lap of 72,000 points.
//
//   scripts/isolated node devtools/window/lap_study_speed.mjs [--rounds N] [--play-s S]
//
// Needs build/bin/corvane and build/bin/corvane-devtools, Xvfb, openbox, dbus-daemon and
// WebKitWebDriver. It starts its own X screen and session bus, a home folder of its own with two
// seeded sessions, and the program with --automation, and prints its figures; it asserts nothing.
//
// Figures:
// - pick to screen: from the change of the lap choice to the first display frame after the map's
//   canvas of the new lap has drawn, in the page's clock (WebKit rounds it to a millisecond);
// - per frame: the script time of all animation-frame callbacks of one display frame while the
//   replay plays (mean, median, 95th percentile and largest over every frame of the play time);
//   the page's clock has whole milliseconds, so the mean over many frames is the figure to read;
//   beside it React's commits over the play time, of which the replay's clock should cause none;
// - the long lap: every reply of `lap_trace` is stretched in the page to 72,000 points before the
//   lap view sees it; the stretching itself is timed apart and left out of the pick-to-screen time.
import { readFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { openWindow, sleep } from "./window_session.mjs";

const COUNT_COMMITS = readFileSync(new URL("react_commits.js", import.meta.url), "utf8");

const LONG_TRACE_POINTS = 72_000;

const { values: options } = parseArgs({
  options: {
    rounds: { type: "string", default: "6" },
    "play-s": { type: "string", default: "5" },
  },
});
const rounds = Number(options.rounds);
const playMs = Number(options["play-s"]) * 1000;

// Runs in the page: times every animation-frame callback, per display frame.
const PROBE = `
if (!window.__lapProbe) {
  const probe = { current: 0, frames: [], lastFrameAt: -1, drawnAt: [] };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((now) => {
      if (now !== probe.lastFrameAt) {
        if (probe.lastFrameAt >= 0) probe.frames.push(probe.current);
        probe.lastFrameAt = now;
        probe.current = 0;
      }
      const begin = performance.now();
      try {
        callback(now);
      } finally {
        probe.current += performance.now() - begin;
      }
    });
  window.__lapProbe = probe;
}
return true;`;

// Runs in the page: stretches every lap trace to the long trace's number of points.
const STRETCH = `
if (!window.__stretch) {
  const parse = JSON.parse;
  const points = ${LONG_TRACE_POINTS};
  window.__stretch = { ms: [] };
  const stretched = (values) => {
    const out = new Array(points);
    const last = values.length - 1;
    for (let i = 0; i < points; i++) {
      const at = (i / (points - 1)) * last;
      const low = Math.floor(at);
      const high = Math.min(last, low + 1);
      const a = values[low];
      const b = values[high];
      out[i] = a === null || b === null ? (a ?? b) : a + (b - a) * (at - low);
    }
    return out;
  };
  JSON.parse = (text, reviver) => {
    const value = parse(text, reviver);
    if (value && Array.isArray(value.t) && value.channels && typeof value.channels === "object") {
      const begin = performance.now();
      value.t = stretched(value.t);
      for (const id of Object.keys(value.channels)) value.channels[id] = stretched(value.channels[id]);
      window.__stretch.ms.push(performance.now() - begin);
    }
    return value;
  };
}
return true;`;

// Runs in the page: picks another lap and resolves with the milliseconds until it is on screen.
const PICK = `
const [index] = args;
const select = [...document.querySelectorAll(".lap-picker select")][1];
const before = document.querySelector('[data-panel="map"] canvas.layer-still');
const begin = performance.now();
select.selectedIndex = index;
select.dispatchEvent(new Event("change", { bubbles: true }));
for (;;) {
  await new Promise((resolve) => requestAnimationFrame(resolve));
  const canvas = document.querySelector('[data-panel="map"] canvas.layer-still');
  if (canvas && canvas !== before && canvas.width > 0) {
    // The frame in which the ticker drew it has run; the next one shows it.
    await new Promise((resolve) => requestAnimationFrame(resolve));
    return performance.now() - begin;
  }
  if (performance.now() - begin > 20000) return -1;
}`;

const PLAY = `
const [playMs] = args;
const probe = window.__lapProbe;
document.querySelector(".player-play").click();
await new Promise((resolve) => setTimeout(resolve, 200));
probe.frames = [];
window.__reactCommits.count = 0;
await new Promise((resolve) => setTimeout(resolve, playMs));
const frames = probe.frames.slice().sort((a, b) => a - b);
const commits = window.__reactCommits.count;
document.querySelector(".player-play").click();
const clock = document.querySelector(".player-label")?.textContent;
const total = frames.reduce((sum, ms) => sum + ms, 0);
return {
  frames: frames.length,
  meanMs: frames.length ? total / frames.length : 0,
  medianMs: frames.length ? frames[Math.floor(frames.length / 2)] : 0,
  p95Ms: frames.length ? frames[Math.floor(frames.length * 0.95)] : 0,
  maxMs: frames.length ? frames[frames.length - 1] : 0,
  commits,
  clock,
};`;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(0)} ms, largest ${sorted.at(-1).toFixed(0)} ms (${values
    .map((value) => value.toFixed(0))
    .join(", ")})`;
}

async function main() {
  const { driver, run, waitFor, close } = await openWindow({ sessions: 2, laps: 3 });
  try {
    await run(`document.querySelector('[data-page="analysis"]').click(); return true;`);
    await waitFor('[data-panel="map"] canvas');
    await sleep(1500);
    await driver.executeScript(PROBE);
    await driver.executeScript(COUNT_COMMITS);
    const info = await run(`return { width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
      agent: navigator.userAgent };`);
    console.log(`window ${info.width} x ${info.height} at ${info.ratio}x: ${info.agent}`);

    // Lap options: 0 is "Choose…" or the first lap; cycle through the three.
    const pickTimes = async () => {
      const times = [];
      for (let round = 0; round < rounds; round++) {
        times.push(await run(PICK, round % 3));
        await sleep(400);
      }
      return times;
    };
    const short = await pickTimes();
    console.log(`one lap, pick to screen: ${summary(short)}`);
    const onePlay = await run(PLAY, playMs);
    console.log(`one lap, per frame: ${JSON.stringify(onePlay)}`);

    await run(`[...document.querySelectorAll('[role="radio"]')]
      .find((tab) => tab.textContent === "Compare laps").click(); return true;`);
    await waitFor('[data-panel="map"] canvas');
    await sleep(1000);
    const twoPlay = await run(PLAY, playMs);
    console.log(`two laps, per frame: ${JSON.stringify(twoPlay)}`);

    await run(`[...document.querySelectorAll('[role="radio"]')]
      .find((tab) => tab.textContent === "One lap").click(); return true;`);
    await waitFor('[data-panel="map"] canvas');
    await sleep(1000);
    await driver.executeScript(STRETCH);
    const long = await pickTimes();
    const stretchMs = await driver.executeScript("return window.__stretch.ms");
    const net = long.map((ms, index) => ms - (stretchMs[index] ?? 0));
    console.log(`${LONG_TRACE_POINTS} points, stretching in the page: ${summary(stretchMs)}`);
    console.log(`${LONG_TRACE_POINTS} points, pick to screen without it: ${summary(net)}`);
    const longPlay = await run(PLAY, playMs);
    console.log(`${LONG_TRACE_POINTS} points, per frame: ${JSON.stringify(longPlay)}`);
    const broken = await run(
      `return document.querySelector(".lap-view")?.innerText.match(/NaN|could not be drawn/)?.[0] ?? null`,
    );
    console.log(`${LONG_TRACE_POINTS} points, drawing problems: ${broken ?? "none"}`);
  } finally {
    await close();
  }
}

await main();
