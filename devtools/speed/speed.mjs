#!/usr/bin/env node
// Measures every speed figure that Corvane has a goal for and prints one table: what, the figure
// as measured, the goal, met or missed. scripts/speed builds the programs and runs this in a
// network namespace of its own; run alone, it needs build/bin/ complete.
//
//   node devtools/speed/speed.mjs [STEP...]
//
// The steps, all of them when none is named:
//   bench      corvane-bench, every native benchmark (about 9 minutes)
//   startup    the time to the app's root drawn, and the memory at rest, beside an empty WebKitGTK
//              window's first paint and memory
//   frames     the dashboard's script time and React commits per drawn frame during the demo
//   memory     the program's and the page's memory over ten minutes of demo
//   lap-study  devtools/window/lap_study_speed.mjs
//   sessions   devtools/window/sessions_search_speed.mjs
//   history-requests  devtools/speed/history_requests.mjs: what the Analysis and Sessions pages
//              ask over a driven lap, with 100,000 laps stored
//   analysis-history  devtools/window/analysis_history_speed.mjs at 100,000 and 1,000,000 laps,
//              three rounds each
//
// The window's steps need Xvfb, openbox, dbus-daemon and WebKitWebDriver, and start their own
// X screen. Each step's whole output is kept in build/speed/. The exit status is 1 when a goal is
// missed or a figure could not be had.
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { basename, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { goals, judge } from "./goals.mjs";
import { openDesktop } from "../window/window_session.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));
const bin = join(root, "build/bin");
const logs = join(root, "build/speed");
const windowBench = join(bin, "corvane-window-bench");
const program = join(bin, "corvane");
const startupRounds = 3;
const restS = 8;
const screenSeconds = 30;
const memoryMinutes = 10;

/** Runs a program to its end; its output goes to the log of the step as well. */
async function runLogged(log, command, args, options = {}) {
  try {
    const { stdout } = await promisify(execFile)(command, args, {
      maxBuffer: 64 * 1024 * 1024,
      ...options,
    });
    writeFileSync(log, stdout, { flag: "a" });
    return stdout;
  } catch (error) {
    writeFileSync(log, `${error.stdout ?? ""}${error.stderr ?? ""}`, { flag: "a" });
    // The window bench ends with 3 when a screen misses its floor; its figures still count.
    if (error.code === 3 && error.stdout) {
      return error.stdout;
    }
    const name = basename(command);
    throw new Error(`${name} ${basename(args[0] ?? "")} failed; see ${relative(root, log)}`);
  }
}

/** The game data folder the build was made with, from its CMake cache. */
function gameDataFolder() {
  const cache = readFileSync(join(root, "build/CMakeCache.txt"), "utf8");
  return cache.match(/^CORVANE_GAME_DATA:PATH=(.*)$/m)?.[1];
}

async function bench() {
  const out = join(logs, "bench.json");
  await runLogged(join(logs, "bench.txt"), join(bin, "corvane-bench"), [
    `--benchmark_out=${out}`,
    "--benchmark_out_format=json",
  ]);
  const { benchmarks } = JSON.parse(readFileSync(out, "utf8"));
  return new Map(benchmarks.map((run) => [run.name, run]));
}

/** Runs `work` on an X screen of its own, with a home folder whose settings skip the first run. */
async function onDesktop(work) {
  const home = mkdtempSync(join(tmpdir(), "corvane-speed-"));
  const dataDir = join(home, ".local/share/com.corvane.app");
  mkdirSync(dataDir, { recursive: true });
  const settings = { language: "en", termsAccepted: 2, wizardDone: true, tourDone: 1 };
  writeFileSync(join(dataDir, "settings.json"), JSON.stringify({ ...settings, autoConnect: false }));
  const desktop = await openDesktop(home);
  try {
    return await work(desktop.env);
  } finally {
    desktop.close();
    rmSync(home, { recursive: true, force: true });
  }
}

async function startup() {
  const log = join(logs, "startup.txt");
  const programs = { empty: [windowBench, "empty"], corvane: [program] };
  return onDesktop(async (env) => {
    const runs = { empty: [], corvane: [], appRoot: [] };
    // The first round warms the caches and is not counted.
    for (let round = 0; round <= startupRounds; round++) {
      for (const [name, command] of Object.entries(programs)) {
        const text = await runLogged(log, windowBench, ["measure", String(restS), ...command], {
          env,
        });
        const found = text.match(/first paint (\d+) ms, PSS at rest ([\d.]+) MiB/);
        if (found && round > 0) {
          runs[name].push({ paintMs: Number(found[1]), pssMiB: Number(found[2]) });
        }
      }
      // Corvane's first paint is the splash's backdrop; the app is there when its root is drawn.
      const text = await runLogged(log, windowBench, ["app-root", program], { env });
      const found = text.match(/app root drawn (\d+) ms/);
      if (found && round > 0) {
        runs.appRoot.push({ paintMs: Number(found[1]) });
      }
    }
    return runs;
  });
}

async function frames() {
  const log = join(logs, "frames.txt");
  return onDesktop(async (env) => {
    const args = ["script-time", "gt7", String(screenSeconds), program];
    const text = await runLogged(log, windowBench, args, { env });
    const screens = {};
    const line =
      /^(\w+) +([\d.]+) ms script per drawn frame \(95th percentile ([\d.]+) ms\), (\d+) frames and (\d+) React commits/gm;
    for (const [, name, mean, p95, count, commits] of text.matchAll(line)) {
      screens[name] = {
        meanMs: Number(mean),
        p95Ms: Number(p95),
        frames: Number(count),
        commits: Number(commits),
      };
    }
    return { screens };
  });
}

async function memory() {
  const log = join(logs, "memory.txt");
  return onDesktop(async (env) => {
    const args = ["memory", "gt7", String(memoryMinutes), program];
    const text = await runLogged(log, windowBench, args, { env });
    const line =
      /^minute +(\d+): program private ([\d.]+) MiB, PSS [\d.]+ MiB; page \(pid (\d+)\) private ([\d.]+) MiB/gm;
    const minutes = [...text.matchAll(line)].map(([, minute, program, pid, page]) => ({
      minute: Number(minute),
      privateMiB: Number(program) + Number(page),
      pagePid: Number(pid),
    }));
    return { minutes };
  });
}

/** A probe's "median N ms, largest N ms" or "median N ms, 95th N ms, largest N ms" after `label`. */
function spread(text, label) {
  const line = text.split("\n").find((candidate) => candidate.startsWith(`${label}: `));
  const found = line?.match(/median ([\d.]+) ms,(?: 95th [\d.]+ ms,)? largest ([\d.]+) ms/);
  return found && { medianMs: Number(found[1]), largestMs: Number(found[2]) };
}

function play(text, label) {
  const line = text.split("\n").find((candidate) => candidate.startsWith(`${label}: `));
  return line && JSON.parse(line.slice(label.length + 2));
}

async function lapStudy() {
  const log = join(logs, "lap-study.txt");
  const probe = join(root, "devtools/window/lap_study_speed.mjs");
  const text = await runLogged(log, process.execPath, [probe]);
  const long = "72000 points";
  return {
    pick: spread(text, "one lap, pick to screen"),
    longPick: spread(text, `${long}, pick to screen without it`),
    onePlay: play(text, "one lap, per frame"),
    twoPlay: play(text, "two laps, per frame"),
    longPlay: play(text, `${long}, per frame`),
    longProblems: text.match(new RegExp(`^${long}, drawing problems: (.*)$`, "m"))?.[1],
  };
}

async function sessions() {
  const log = join(logs, "sessions.txt");
  const probe = join(root, "devtools/window/sessions_search_speed.mjs");
  const text = await runLogged(log, process.execPath, [probe]);
  return {
    toEmpty: spread(text, 'to "no sessions match"'),
    // What the driver sees: the rows on screen; the rest of the page follows below them.
    toRows: spread(text, "back to 50 rows, those on screen"),
  };
}

// The history on which the requests of the pages over a driven lap are counted, and those on which
// Analysis is opened in the window.
const countedLaps = 100_000;
const windowHistoryLaps = [100_000, 1_000_000];
const windowRounds = 3;

async function historyRequests() {
  const probe = join(root, "devtools/speed/history_requests.mjs");
  const args = [probe, "--laps", String(countedLaps), "--pages", "analysis,sessions"];
  const text = await runLogged(join(logs, "history-requests.txt"), process.execPath, args);
  const counted = {};
  // "analysis, one lap: N requests", then a line for each method: "  list_sessions 3".
  const pages = /^(\w+), one lap: \d+ requests\n((?: {2}.*\n?)*)/gm;
  for (const [, page, lines] of text.matchAll(pages)) {
    const methods = [...lines.matchAll(/^ {2}(\w+) (\d+)$/gm)];
    counted[page] = Object.fromEntries(methods.map(([, method, count]) => [method, Number(count)]));
  }
  return { [countedLaps]: { counted } };
}

async function analysisHistory() {
  const probe = join(root, "devtools/window/analysis_history_speed.mjs");
  const results = {};
  for (const laps of windowHistoryLaps) {
    const rounds = [];
    for (let round = 0; round < windowRounds; round++) {
      const args = [probe, "--laps", String(laps)];
      const text = await runLogged(join(logs, "analysis-history.txt"), process.execPath, args);
      rounds.push({
        choosableMs: Number(text.match(/^session choosable (\d+) ms/m)?.[1]),
        longestGapMs: Number(text.match(/longest gap (\d+) ms/)?.[1]),
        pageMB: Number(text.match(/^web process at most (\d+) MB/m)?.[1]),
      });
    }
    results[laps] = rounds;
  }
  return results;
}

const steps = {
  bench,
  startup,
  frames,
  memory,
  "lap-study": lapStudy,
  sessions,
  "history-requests": historyRequests,
  "analysis-history": analysisHistory,
};

function table(rows) {
  const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
  const line = (cells) => `| ${cells.map((cell, i) => cell.padEnd(widths[i])).join(" | ")} |`;
  return [line(rows[0]), line(widths.map((width) => "-".repeat(width))), ...rows.slice(1).map(line)]
    .map((text) => text.trimEnd())
    .join("\n");
}

async function main() {
  const chosen = process.argv.slice(2);
  const unknown = chosen.filter((name) => !(name in steps));
  if (unknown.length > 0) {
    console.error(`no such step: ${unknown.join(", ")}; the steps: ${Object.keys(steps).join(", ")}`);
    process.exit(2);
  }
  const names = chosen.length > 0 ? chosen : Object.keys(steps);
  mkdirSync(logs, { recursive: true });
  const gameData = gameDataFolder();
  if (!gameData || !existsSync(gameData)) {
    console.log(`No game data folder (${gameData ?? "none named"}): its figures are skipped.`);
  }
  const started = new Date();
  const loadAtStart = loadavg()[0];
  const results = {};
  const failures = {};
  for (const name of names) {
    console.log(`== Measuring: ${name}`);
    rmSync(join(logs, `${name}.txt`), { force: true });
    try {
      results[name] = await steps[name]();
    } catch (error) {
      failures[name] = error.message;
      console.log(error.message);
    }
  }

  const rows = [["what", "measured", "goal", "verdict"]];
  let allMet = true;
  for (const row of goals.filter((goal) => names.includes(goal.step))) {
    const [detail, verdict, met] = judge(row, results, failures, gameData);
    rows.push([row.what, detail, row.goal.text, verdict]);
    allMet &&= met;
  }
  const [cpu] = cpus();
  console.log(
    `\n${started.toISOString().slice(0, 10)}, ${cpus().length} × ${cpu.model.trim()}; ` +
      `load average ${loadAtStart.toFixed(1)} at the start, ${loadavg()[0].toFixed(1)} at the end\n`,
  );
  console.log(table(rows));
  process.exitCode = allMet ? 0 : 1;
}

await main();
