// A data folder with a long history, for the probes that measure how the pages bear one: sessions
// driven through the real session step by `corvane-devtools seed`, then copied in SQL until the
// store holds `laps` laps. The driven sessions are the newest and keep their samples and traces;
// the copies lie further back in time and keep their laps' rows without those blobs, so that a
// history of a million laps fits on a disk. Needs the sqlite3 shell.
//
// The folder is made once per size and kept; `dataFolder` hands out a fresh copy of it. It is
// left at schema 14, which this program and the one before it both open.
import { execFileSync, spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, renameSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));
/** The devtools of this build, which seed the history and play the game to the program. */
export const builtDevtools = join(root, "build/bin/corvane-devtools");

/** For `parseArgs`: the history's size, and the folder of the programs to measure. */
export const historyOptions = {
  laps: { type: "string", default: "100000" },
  bin: { type: "string", default: join(root, "build/bin") },
};

const RACE_LAPS = 4;

/**
 * Plays the demo's race to `port` as the game would send it, so that the program drives a live
 * session and stores it as it goes. The child ends with the race.
 */
export function playRace(port) {
  const send = ["send", "gt7", "--port", String(port), "--laps", String(RACE_LAPS)];
  return spawn(builtDevtools, send, { stdio: "ignore" });
}

const DRIVEN_SESSIONS = 20;
const DRIVEN_LAPS = 50;
const DAY_MS = 86_400_000;

const sql = (database, text) =>
  execFileSync("sqlite3", [database], { input: text, encoding: "utf8", maxBuffer: 1 << 26 });

const columns = (database, table) =>
  sql(database, `SELECT name FROM pragma_table_info('${table}');`).trim().split("\n");

/** Each column as it stands, but for those that `replaced` gives an expression of. */
function copiedColumns(database, table, replaced) {
  return columns(database, table)
    .map((name) => replaced[name] ?? name)
    .join(", ");
}

function copyHistory(database, copies) {
  const shift = `n * ${DRIVEN_SESSIONS} * ${DAY_MS}`;
  const sessions = copiedColumns(database, "sessions", {
    id: "id || '-' || n",
    started_ms: `started_ms - ${shift}`,
    ended_ms: `ended_ms - ${shift}`,
    last_activity_ms: `last_activity_ms - ${shift}`,
  });
  const laps = copiedColumns(database, "stored_laps", {
    session_id: "session_id || '-' || n",
    samples: "NULL",
    trace: "NULL",
    analysis: "NULL",
    trace_points: "NULL",
    trace_bytes: "NULL",
  });
  sql(
    database,
    `
    PRAGMA foreign_keys = OFF;
    BEGIN;
    CREATE TEMP TABLE copies AS
      WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ${copies})
      SELECT n FROM k;
    CREATE TEMP TABLE driven AS SELECT id FROM sessions;
    INSERT INTO sessions SELECT ${sessions} FROM sessions, copies WHERE id IN driven;
    INSERT INTO stored_laps SELECT ${laps} FROM stored_laps, copies;
    DROP INDEX IF EXISTS sessions_recordings;
    UPDATE schema_version SET version = 14;
    COMMIT;
    VACUUM;`,
  );
}

/** The kept folder of a history of `laps` laps (a multiple of the driven ones), made if need be. */
export function longHistory({ laps, devtools = builtDevtools }) {
  const driven = DRIVEN_SESSIONS * DRIVEN_LAPS;
  const folder = join(tmpdir(), `corvane-long-history-${laps}`);
  if (existsSync(folder)) {
    return folder;
  }
  const staging = `${folder}.seeding`;
  rmSync(staging, { recursive: true, force: true });
  mkdirSync(staging, { recursive: true });
  const seed = ["seed", "--data-dir", staging, "--sessions", String(DRIVEN_SESSIONS)];
  execFileSync(devtools, [...seed, "--laps", String(DRIVEN_LAPS)], { stdio: "ignore" });
  copyHistory(join(staging, "gt7.db"), Math.max(0, Math.round(laps / driven) - 1));
  rmSync(join(staging, "corvane.lock"), { force: true });
  renameSync(staging, folder);
  return folder;
}

/** A fresh copy of a history of `laps` laps at `target`. */
export function dataFolder({ laps, target }) {
  cpSync(longHistory({ laps }), target, { recursive: true });
  return target;
}
