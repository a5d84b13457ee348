#!/usr/bin/env node
// The Analysis page in the real window with a long history, while the GT7 demo drives: how long
// after the page is opened a session can be chosen, the longest gap between two display frames
// over a lap, and the most memory that the page's process held.
//
//   scripts/isolated node devtools/window/analysis_history_speed.mjs [--laps N] [--bin DIR]
//       [--drive-s S]
//
// Starts the program as window_session.mjs says, on a copy of long_history.mjs's history of N
// laps (100,000 by default); `--bin` names the folder of the corvane to start (build/bin by
// default). It connects to the game and plays it the demo's race (`corvane-devtools send gt7`),
// lets it drive a few seconds, opens Analysis and keeps it open for `--drive-s` seconds (80 by
// default: a lap and its end); it prints its figures and asserts nothing.
//
// Figures:
// - choosable: from the click on the page's icon to the first display frame in which the session
//   choice of the one-lap tab offers a session, in the page's clock (whole milliseconds in WebKit);
// - frame gaps: the time between consecutive animation frames while the page is open, of which the
//   longest and those over 100 ms; the demo's dashboard is not shown meanwhile, so a gap is the
//   page's own work (or the machine's load);
// - memory: the largest resident size of the window's web process, read from /proc each second.
import { readdirSync, readFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { dataFolder, historyOptions, playRace } from "./long_history.mjs";
import { openWindow, sleep } from "./window_session.mjs";

const { values: options } = parseArgs({
  options: {
    ...historyOptions,
    "drive-s": { type: "string", default: "80" },
  },
});
const laps = Number(options.laps);
const SLOW_FRAME_MS = 100;
// Where the program listens for the game, as it does by default.
const GT7_RECEIVE_PORT = 33740;

// Runs in the page: records the time of every animation frame from now on.
const WATCH_FRAMES = `
window.__frames = [];
const next = (now) => { window.__frames.push(now); requestAnimationFrame(next); };
requestAnimationFrame(next);
return true;`;

// Runs in the page: opens Analysis and answers the milliseconds until a session can be chosen.
const OPEN_ANALYSIS = `
const begin = performance.now();
document.querySelector('[data-page="analysis"]').click();
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const choosable = () => {
  const choice = document.querySelector('.lap-picker select[aria-label="Session"]');
  return choice && [...choice.options].some((option) => option.value !== "");
};
while (!choosable()) {
  await frame();
  if (performance.now() - begin > 60000) return { failure: "no session to choose" };
}
await frame();
return { choosableMs: performance.now() - begin };`;

const GAPS = `
const frames = window.__frames;
const gaps = frames.slice(1).map((at, index) => at - frames[index]);
return { frames: frames.length, gaps };`;

/** The resident kilobytes of each web process whose home is `home`. */
function webProcessKb(home) {
  const sizes = [];
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      if (!/^Name:\s+WebKitWebProces/m.test(status)) continue;
      if (!readFileSync(`/proc/${pid}/environ`, "utf8").includes(`HOME=${home}\0`)) continue;
      sizes.push(Number(status.match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0));
    } catch {
      // Gone meanwhile.
    }
  }
  return sizes;
}

let game;
const window = await openWindow({
  bin: options.bin,
  prepare: (target) => dataFolder({ laps, target }),
});
try {
  console.log(`history of ${laps} laps, ${options.bin}`);
  // The first ask brings the copied store's schema up to date, which is no part of the figures.
  await window.run(`return window.__CORVANE_SHELL__.request("storage_info", {});`);
  // The demo's race, played to the program as the game would send it: a session driven live,
  // which is stored as it goes.
  await window.run(
    `return window.__CORVANE_SHELL__.request("engine_command",
       { cmd: { type: "connectLive", ip: "127.0.0.1", mode: "AUTO" } });`,
  );
  game = playRace(GT7_RECEIVE_PORT);
  await sleep(5000);
  let largestKb = 0;
  const sampler = setInterval(() => {
    largestKb = Math.max(largestKb, ...webProcessKb(window.home));
  }, 1000);
  await window.run(WATCH_FRAMES);
  const opened = await window.run(OPEN_ANALYSIS);
  await sleep(Number(options["drive-s"]) * 1000);
  clearInterval(sampler);
  largestKb = Math.max(largestKb, ...webProcessKb(window.home));
  const { frames, gaps } = await window.run(GAPS);
  const slow = gaps.filter((gap) => gap > SLOW_FRAME_MS).sort((a, b) => b - a);
  if (opened.failure) console.log(opened.failure);
  else console.log(`session choosable ${opened.choosableMs.toFixed(0)} ms after the click`);
  console.log(
    `frames ${frames}, longest gap ${Math.max(...gaps).toFixed(0)} ms, ` +
      `${slow.length} over ${SLOW_FRAME_MS} ms (${slow.map((gap) => gap.toFixed(0)).join(", ")}), ` +
      `${(slow.reduce((sum, gap) => sum + gap, 0) / 1000).toFixed(1)} s in them`,
  );
  console.log(`web process at most ${(largestKb / 1024).toFixed(0)} MB resident`);
} finally {
  game?.kill();
  await window.close();
}
