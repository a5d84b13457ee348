#!/usr/bin/env node
// The session library's search in the real window: with 1,000 stored sessions, how long the list
// takes to show the answer of each keystroke.
//
//   scripts/isolated node devtools/window/sessions_search_speed.mjs [--sessions N] [--rounds N]
//
// Starts the program as window_session.mjs says, types a letter into the search
// that matches nothing and deletes it again, over and over, and prints its figures; it asserts
// nothing.
//
// Figure, per keystroke: from the input event to the second display frame after the list shows
// the answer (the frame in which the page drew it has then been shown), in the page's clock, which
// WebKit rounds to a millisecond. Each keystroke runs a query: the search is not debounced. The
// list shows the answer when the rows on screen are drawn; the time until the whole page of rows
// is drawn is printed beside it.
import { parseArgs } from "node:util";
import { openWindow, sleep } from "./window_session.mjs";

const PAGE_ROWS = 50;

const { values: options } = parseArgs({
  options: {
    sessions: { type: "string", default: "1000" },
    rounds: { type: "string", default: "3" },
  },
});

// Runs in the page: types the text into the search and resolves with the milliseconds until the
// list shows its answer: no table for a text that matches nothing, else the rows of the first page
// that are on screen. The page may draw the rows below the window a frame later, so for a text that
// matches it also tells whether the rows drawn at first reached the bottom of the window, and when
// the whole page of `pageRows` rows was shown.
const TYPE = `
const [text, matches, pageRows] = args;
const search = document.querySelector(".search-input input");
if (!search) return { failure: "no search field" };
const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const rows = () => document.querySelectorAll(".session-table > tbody > tr");
const shown = () => (matches ? rows().length > 0 : rows().length === 0 && search.value === text);
const begin = performance.now();
setValue.call(search, text);
search.dispatchEvent(new Event("input", { bubbles: true }));
const waitUntil = async (done) => {
  while (!done()) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (performance.now() - begin > 10000) return false;
  }
  return true;
};
if (!(await waitUntil(shown))) return { failure: "no answer for " + JSON.stringify(text) };
const committedMs = performance.now() - begin;
const first = [...rows()];
await frame();
await frame();
const shownMs = performance.now() - begin;
if (!matches) return { committedMs, shownMs };
const visibleBottom = Math.min(innerHeight, search.closest(".page").getBoundingClientRect().bottom);
const filled = first.length >= pageRows || first.at(-1).getBoundingClientRect().bottom >= visibleBottom;
if (first.length >= pageRows) return { committedMs, shownMs, filled, wholeMs: shownMs };
if (!(await waitUntil(() => rows().length >= pageRows))) return { failure: "the page never filled" };
await frame();
await frame();
return { committedMs, shownMs, filled, wholeMs: performance.now() - begin };`;

// Runs in the page: the time of the request alone, asked straight of the shell.
const ASK = `
const [search] = args;
const filters = { search, origin: "all", favoritesOnly: false };
const params = { filters, offset: 0, limit: 50, sort: "newest" };
const begin = performance.now();
await window.__CORVANE_SHELL__.request("query_sessions", params);
return performance.now() - begin;`;

function summary(values) {
  if (values.length === 0) {
    return "no figures";
  }
  const sorted = [...values].sort((a, b) => a - b);
  const mean = values.reduce((sum, value) => sum + value, 0) / values.length;
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
  return `mean ${mean.toFixed(1)} ms, median ${at(0.5).toFixed(0)} ms, 95th ${at(0.95).toFixed(0)} ms, largest ${sorted.at(-1).toFixed(0)} ms`;
}

async function main() {
  const program = await openWindow({ sessions: Number(options.sessions), laps: 1 });
  const { run, waitFor } = program;
  const pageRows = Math.min(PAGE_ROWS, Number(options.sessions));
  try {
    await run(`document.querySelector('[data-page="sessions"]').click(); return true;`);
    await waitFor(".session-table tbody tr");
    await sleep(1000);
    const footer = await run(`return document.querySelector(".session-pages span")?.textContent`);
    console.log(`${footer}; typing a letter that matches nothing, then deleting it`);
    const toEmpty = [];
    const toRows = [];
    const committed = { toEmpty: [], toRows: [] };
    const whole = [];
    let short = 0;
    for (let round = 0; round < Number(options.rounds) * 10; round++) {
      for (const [text, matches, into, drawn] of [
        ["q", false, toEmpty, committed.toEmpty],
        ["", true, toRows, committed.toRows],
      ]) {
        const result = await run(TYPE, text, matches, pageRows);
        if (result.failure) {
          console.log(result.failure);
        } else {
          into.push(result.shownMs);
          drawn.push(result.committedMs);
          if (matches) {
            whole.push(result.wholeMs);
            short += result.filled ? 0 : 1;
          }
        }
        await sleep(150);
      }
    }
    const asked = { q: [], "": [] };
    for (let round = 0; round < 10; round++) {
      for (const search of ["q", ""]) {
        asked[search].push(await run(ASK, search));
      }
    }
    console.log(`query_sessions alone, "q": ${summary(asked.q)}`);
    console.log(`query_sessions alone, "": ${summary(asked[""])}`);
    console.log(`to "no sessions match", in the page's rows: ${summary(committed.toEmpty)}`);
    console.log(`to "no sessions match": ${summary(toEmpty)}`);
    console.log(`back to ${pageRows} rows, in the page's rows: ${summary(committed.toRows)}`);
    console.log(`back to ${pageRows} rows, those on screen: ${summary(toRows)}`);
    console.log(`  of which the first rows drawn fell short of the window's bottom: ${short}`);
    console.log(`back to ${pageRows} rows, all of them: ${summary(whole)}`);
  } finally {
    await program.close();
  }
}

await main();
