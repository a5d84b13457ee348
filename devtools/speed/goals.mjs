// Every speed goal of Corvane: what is measured, which step of devtools/speed/speed.mjs measures
// it, how its figure is read from that step's results, and the goal it is held to.
//
// A row's `figure` gets its step's results and gives `{ value, detail }`, `{ failure }` when the
// results cannot be trusted, or undefined when they hold no such figure (the row then counts as
// missed). Ratios are of two figures of the same run. A row with `gameData` needs that file or
// folder of the game data folder and is skipped without it.
import { existsSync } from "node:fs";
import { join } from "node:path";

const units = { ns: 1e-6, us: 1e-3, ms: 1, s: 1000 };
const unitNames = { us: "µs" };

/**
 * A benchmark by its name without the options Google Benchmark appends ("/iterations:2"); the
 * median of its repetitions where it repeats.
 */
function benchmark(results, name) {
  const runs = [...results.values()].filter(
    (run) => run.run_name === name || run.name === name || run.name.startsWith(`${name}/`),
  );
  return runs.find((run) => run.aggregate_name === "median") ?? runs[0];
}

/** Failures of a benchmark itself become the row's failure. */
class BenchmarkFailure extends Error {}

function run(results, name) {
  const found = benchmark(results, name);
  if (found?.error_occurred) {
    throw new BenchmarkFailure(`${name}: ${found.error_message}`);
  }
  return found;
}

/**
 * The time of one iteration in `unit`: the wall-clock time of benchmarks that ask for it, the
 * thread's processor time of the others, which a busy machine disturbs less.
 */
function time(results, name, unit) {
  const found = run(results, name);
  if (!found) {
    return undefined;
  }
  const wall = found.name.includes("/real_time");
  return ((wall ? found.real_time : found.cpu_time) * units[found.time_unit]) / units[unit];
}

function counter(results, name, field) {
  return run(results, name)?.[field];
}

const round = (value, digits = 4) =>
  Number(value.toPrecision(digits)).toLocaleString("en", { maximumSignificantDigits: digits });

const timeOf = (name, unit) => (results) => {
  const value = time(results, name, unit);
  return value === undefined
    ? undefined
    : { value, detail: `${round(value)} ${unitNames[unit] ?? unit}` };
};

const counterOf = (name, field, unit, digits) => (results) => {
  const value = counter(results, name, field);
  return value === undefined ? undefined : { value, detail: `${round(value, digits)}${unit}` };
};

const ratioOf = (name, floor, unit) => (results) => {
  const [measured, base] = [time(results, name, unit), time(results, floor, unit)];
  if (measured === undefined || base === undefined) {
    return undefined;
  }
  return {
    value: measured / base,
    detail: `${round(measured / base)}× (${round(measured)} against ${round(base)} ${unit})`,
  };
};

// The stores of the history benchmarks: their sessions, and laps at 20 a session.
const historySizes = [
  [50, "1,000"],
  [5000, "100,000"],
  [50000, "1,000,000"],
];

/**
 * A listing's time for each session past the first. The listing of one session is what every
 * listing costs however long the history: opening the store, which reads its schema, and
 * preparing the queries. Both are of the same run.
 */
const perSessionPastOne = (name, sessions) => (results) => {
  const [whole, one] = [time(results, `${name}/${sessions}`, "ms"), time(results, `${name}/1`, "ms")];
  if (whole === undefined || one === undefined) {
    return undefined;
  }
  const share = (1000 * (whole - one)) / (sessions - 1);
  return {
    value: share,
    detail: `${round(share)} µs (${round(whole)} ms, ${round(one)} ms for one session)`,
  };
};

const atMost = (limit, unit = "") => ({
  text: `≤ ${round(limit)}${unit}`,
  met: (value) => value <= limit,
});

// Frames are counted whole: a second of a 60 Hz stream holds 59 to 61 of them.
const atLeastFrames = (limit) => ({
  text: `≥ ${limit}/s, whole frames`,
  met: (value) => Math.round(value) >= limit,
});

// Counted in every thread of the benchmark, so the link's own threads add a little.
const allocationsAtMost = (limit) => ({
  text: `≤ ${limit}`,
  met: (value) => Number(value.toFixed(2)) <= limit,
});
const none = { text: "0", met: (value) => value === 0 };

const fewestEngineerFrames = (name) => (results) => {
  const found = run(results, name);
  const rates = Object.entries(found ?? {})
    .filter(([field]) => /^engineer_\d+_frames_per_s$/.test(field))
    .map(([, rate]) => rate);
  if (rates.length === 0) {
    return undefined;
  }
  const fewest = Math.min(...rates);
  return { value: fewest, detail: `${round(fewest)}/s (of ${rates.length} engineers)` };
};

const engineWaits = (name) => (results) => {
  const found = run(results, name);
  if (found?.engine_thread_waits === undefined) {
    return undefined;
  }
  return {
    value: found.engine_thread_waits,
    detail:
      `${found.engine_thread_waits} (publish p50 ${round(found.publish_p50_us)} µs, ` +
      `p99 ${round(found.publish_p99_us)} µs, longest ${round(found.publish_max_us)} µs ` +
      `with ${found.engine_thread_preemptions} preemptions)`,
  };
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * The median of each program's start-ups, and the program's against the empty window's. Corvane's
 * runs are `corvaneRuns` of the results: those measured from outside, or those that waited for the
 * app's root.
 */
const startupRatio = (field, unit, corvaneRuns = "corvane") => (results) => {
  if (!results?.[corvaneRuns]?.length || !results.empty.length) {
    return undefined;
  }
  const [corvane, empty] = [results[corvaneRuns], results.empty].map((runs) =>
    median(runs.map((run) => run[field])),
  );
  return {
    value: corvane / empty,
    detail: `${round(corvane / empty)}× (${round(corvane)} against ${round(empty)} ${unit})`,
  };
};

const screenMean = (name) => (results) => {
  const screen = results?.screens[name];
  return (
    screen && {
      value: screen.meanMs,
      detail: `${round(screen.meanMs)} ms (95th percentile ${round(screen.p95Ms)} ms)`,
    }
  );
};

/** React's commits against the frames drawn, over runs that each counted both. */
function commitsPerFrame(runs) {
  if (runs.length === 0 || !runs.every((run) => Number.isFinite(run?.commits))) {
    return undefined;
  }
  const commits = runs.reduce((sum, run) => sum + run.commits, 0);
  const frames = runs.reduce((sum, run) => sum + run.frames, 0);
  return { value: commits / frames, detail: `${round(commits / frames)} (${commits} in ${frames})` };
}

/**
 * The rise of the program's and the page's private memory over the demo: the lowest of its later
 * minutes against the lowest of its earlier ones. The heap swings by a fifth between its
 * collections; the lowest minutes show what stays. The start's reading and the demo's first minute
 * are left out: in that minute the page first builds its heap, its compiled code and the surfaces
 * its widgets draw on, and lies 4 to 8 MiB below the next whether anything grows later or not.
 */
const memoryGrowth = (results) => {
  const minutes = results?.minutes.slice(2) ?? [];
  if (minutes.length < 4) {
    return undefined;
  }
  const [{ pagePid }] = results.minutes;
  if (pagePid === 0) {
    return { failure: "the page's process was not found" };
  }
  const replaced = minutes.find((minute) => minute.pagePid !== pagePid);
  if (replaced) {
    return { failure: `the page's process was replaced by minute ${replaced.minute}: it ended` };
  }
  const half = Math.floor(minutes.length / 2);
  const [early, late] = [minutes.slice(0, half), minutes.slice(half)].map((part) =>
    part.reduce((low, minute) => (minute.privateMiB < low.privateMiB ? minute : low)),
  );
  const growth = (late.privateMiB - early.privateMiB) / early.privateMiB;
  return {
    value: growth * 100,
    detail: `${round(growth * 100)} % (lowest ${round(early.privateMiB)} MiB in minutes ${minutes[0].minute}–${minutes[half - 1].minute}, ${round(late.privateMiB)} MiB in minutes ${minutes[half].minute}–${minutes.at(-1).minute})`,
  };
};

/** The slowest of a probe's figures, with its median beside it. */
const largestOf = (field) => (results) => {
  const figures = results?.[field];
  return (
    figures && {
      value: figures.largestMs,
      detail: `${round(figures.largestMs)} ms (median ${round(figures.medianMs)} ms)`,
    }
  );
};

const playerFrame = (field) => (results) => {
  const play = results?.[field];
  return (
    play && {
      // Times in the page are whole milliseconds, apart from the float's last bits.
      value: Number(play.p95Ms.toFixed(3)),
      detail: `${round(play.p95Ms)} ms at the 95th percentile (mean ${round(play.meanMs)} ms, ${play.frames} frames)`,
    }
  );
};

const lapsText = (laps) => laps.toLocaleString("en");

// The requests that read the stored history, whose replies change only with what is stored.
const historyMethods = ["list_sessions", "query_sessions", "session_catalog", "storage_info"];

/** The most that a page asked any one request of the history over the lap; every count beside. */
const historyAsks = (laps, page) => (results) => {
  const counted = results?.[laps]?.counted[page];
  if (!counted) {
    return undefined;
  }
  const entries = Object.entries(counted);
  const total = entries.reduce((sum, [, count]) => sum + count, 0);
  const most = Math.max(0, ...historyMethods.map((method) => counted[method] ?? 0));
  const each = entries.map(([method, count]) => `${method} ${count}`).join(", ");
  return { value: most, detail: `${most} (${total} requests: ${each || "none"})` };
};

/** The median of the window's rounds on a history, each round's figure beside it. */
const windowRounds = (laps, field, unit) => (results) => {
  const rounds = results?.[laps];
  if (!rounds?.length) {
    return undefined;
  }
  const figures = rounds.map((figure) => figure[field]);
  if (!figures.every(Number.isFinite)) {
    return { failure: `a round printed no ${field}` };
  }
  const middle = median(figures);
  return { value: middle, detail: `${round(middle)} ${unit} (${figures.join(", ")})` };
};

const under = (limit, unit) => ({
  text: `< ${round(limit)}${unit}`,
  met: (value) => value < limit,
});

export const goals = [
  {
    what: "writing a frame event of the GT7 demo as JSON, against a bare to_chars loop over its 258 values",
    step: "bench",
    figure: ratioOf("json_write_frame", "json_write_frame_floor", "ns"),
    goal: atMost(1.3, "×"),
  },
  ...["A", "B", "~", "C"].map((letter, index) => ({
    what: `GT7 datagram of variant ${letter} to the frame with derived channels, against the Salsa20 call on as many bytes`,
    step: "bench",
    figure: ratioOf(`gt7_datagram_to_frame/${index}`, `gt7_datagram_to_frame_floor/${index}`, "ns"),
    goal: atMost(3, "×"),
  })),
  ...["A", "B", "~", "C"].map((letter, index) => ({
    what: `GT7 datagram of variant ${letter} to its values, against the Salsa20 call on as many bytes`,
    step: "bench",
    figure: ratioOf(`gt7_datagram_to_values/${index}`, `gt7_datagram_to_values_floor/${index}`, "ns"),
    goal: atMost(1.4, "×"),
  })),
  {
    what: "allocations per GT7 datagram to the frame, the most of the four variants",
    step: "bench",
    figure: (results) => {
      const counts = [0, 1, 2, 3].map((index) =>
        counter(results, `gt7_datagram_to_frame/${index}`, "allocations"),
      );
      if (counts.some((count) => count === undefined)) {
        return undefined;
      }
      const most = Math.max(...counts);
      const each = counts.map((count) => round(count)).join(", ");
      return { value: most, detail: `${round(most)} (${each})` };
    },
    goal: none,
  },
  {
    what: "track detection against the built-in pack and 50 learned tracks",
    step: "bench",
    figure: timeOf("track_detection", "us"),
    goal: atMost(50, " µs"),
    gameData: "tracks/gt7",
  },
  {
    what: "track_map, from the library of 50 tracks to the reply",
    step: "bench",
    figure: timeOf("track_map_request", "ms"),
    goal: atMost(30, " ms"),
    gameData: "tracks/gt7",
  },
  {
    what: "analysing a 2-minute lap",
    step: "bench",
    figure: timeOf("analysis_analyze_lap", "ms"),
    goal: atMost(2, " ms"),
  },
  {
    what: "comparing two 2-minute laps",
    step: "bench",
    figure: timeOf("analysis_compare_laps", "ms"),
    goal: atMost(5, " ms"),
  },
  ...[2, 200].map((lap) => ({
    what: `GT7 datagram of variant C through the session step at lap ${lap}, against the Salsa20 call alone`,
    step: "bench",
    figure: ratioOf(`session_step_on_lap/${lap}`, "gt7_datagram_to_frame_floor/3", "ns"),
    goal: atMost(6, "×"),
  })),
  {
    what: "the step that ends a lap of Spa, learning the track included",
    step: "bench",
    figure: timeOf("session_lap_end", "ms"),
    goal: atMost(8, " ms"),
    gameData: "captures/gt7-c-spa-3laps-derived.udp.gz",
  },
  ...[
    ["opening the store of 5,000 sessions and 100,000 laps", "storage_open/5000", 2],
    ["a page of history, Monza in ACC (1.5 %), 100,000 laps", "storage_history_page/5000", 20],
    ["a session's laps, 100,000 laps", "storage_session_laps/5000", 20],
    ["a lap's trace, 100,000 laps", "storage_lap_trace/5000", 20],
    ["storing a lap, synced, 10,000 laps", "storage_store_lap", 30],
  ].map(([what, name, limit]) => ({
    what,
    step: "bench",
    figure: timeOf(name, "ms"),
    goal: atMost(limit, " ms"),
  })),
  ...historySizes.flatMap(([sessions, laps]) => [
    {
      what: `list_sessions, ${laps} laps, for each session past the first`,
      step: "bench",
      figure: perSessionPastOne("on_history/list_sessions", sessions),
      goal: atMost(6, " µs"),
    },
    ...(sessions === 5000
      ? [
          {
            what: `list_sessions, ${laps} laps`,
            step: "bench",
            figure: timeOf(`on_history/list_sessions/${sessions}`, "ms"),
            goal: atMost(30, " ms"),
          },
        ]
      : []),
    ...[
      ["storage_info", "storage_info", 2],
      ["session_catalog", "session_catalog", 3],
      ["the newest page of query_sessions", "query_sessions_newest", 20],
      ["a search of query_sessions matching 7 %", "query_sessions_search", 20],
      ...(sessions === 5000 ? [["list_sessions", "list_sessions", 30]] : []),
    ].map(([what, name, limit]) => ({
      what: `${what} through the bridge's socket, ${laps} laps`,
      step: "bench",
      figure: timeOf(`through_socket/${name}/${sessions}`, "ms"),
      goal: atMost(limit, " ms"),
    })),
    {
      what: `storage_info, ${laps} laps${sessions <= 50 ? ", every lap whole" : ""}`,
      step: "bench",
      figure: timeOf(`on_history/storage_info/${sessions}`, "ms"),
      goal: atMost(2, " ms"),
    },
    {
      what: `session_catalog, ${laps} laps`,
      step: "bench",
      figure: timeOf(`on_history/session_catalog/${sessions}`, "ms"),
      goal: atMost(3, " ms"),
    },
    ...[
      ["a search matching 7 %", "search"],
      ["a search matching 94 %, offset in the middle", "search_middle"],
      ["a game matching 56 %, offset in the middle", "game"],
      ["a car matching 1.4 %", "car"],
      ["a track matching 4 %", "track"],
      ["June to August 2024, matching 6 %", "dates"],
      ["races matching 12 %, oldest first", "races_oldest"],
      ["the newest page", "newest"],
      ["game, car, track and type, matching one session", "car_and_track"],
      ["own sessions, oldest first, offset in the middle", "own_oldest"],
      ["imported favourites, matching 0.4 %", "favorites"],
    ].map(([which, name]) => ({
      what: `query_sessions, ${which}, ${laps} laps`,
      step: "bench",
      figure: timeOf(`on_history/query_sessions_${name}/${sessions}`, "ms"),
      goal: atMost(20, " ms"),
    })),
  ]),
  {
    what: "lap_analyses of a six-hour session of 384 laps, reply text included",
    step: "bench",
    figure: timeOf("bridge_lap_analyses_six_hours", "ms"),
    goal: atMost(100, " ms"),
  },
  {
    what: "GT7 datagram to the engine's sink, at the median",
    step: "bench",
    figure: (results) => {
      const median = counter(results, "engine_datagram_to_sink", "median_ms");
      const bare = counter(results, "engine_datagram_to_sink", "bare_median_ms");
      if (median === undefined) {
        return undefined;
      }
      const beside = bare === undefined ? "" : ` (${round(bare)} ms to a bare receiver)`;
      return { value: median, detail: `${round(median)} ms${beside}` };
    },
    goal: atMost(0.2, " ms"),
  },
  ...[
    ["an idle engine", "idle"],
    ["a GT7 source waiting for packets", "gt7"],
    ["an F1 source waiting for packets", "f1"],
    ["a game detection waiting for packets", "detecting"],
  ].map(([what, name]) => ({
    what: `share of a core taken by ${what}`,
    step: "bench",
    figure: counterOf(`engine_waiting/${name}`, "percent_of_core", " %"),
    goal: atMost(0.5, " %"),
  })),
  {
    what: "loading a one-hour GT7 recording",
    step: "bench",
    figure: timeOf("engine_load_an_hour", "ms"),
    goal: atMost(1500, " ms"),
  },
  {
    what: "seeking back within the last minute of a one-hour recording",
    step: "bench",
    figure: timeOf("engine_seek_back_in_an_hour", "ms"),
    goal: atMost(1500, " ms"),
  },
  {
    what: "lap_trace of a 2-minute lap, reply text included",
    step: "bench",
    figure: timeOf("bridge_lap_trace", "ms"),
    goal: atMost(25, " ms"),
  },
  {
    what: "a lap trace's reply of 72 channels put in order of their names",
    step: "bench",
    figure: timeOf("json_sort_members_trace", "ms"),
    goal: atMost(2, " ms"),
  },
  {
    what: "2,000 records inside 8 objects out of order put in order, against none around them",
    step: "bench",
    figure: ratioOf("json_sort_members_nested/8", "json_sort_members_nested/0", "ms"),
    goal: atMost(2, "×"),
  },
  {
    what: "compare_laps of two 2-minute laps, reply text included",
    step: "bench",
    figure: timeOf("bridge_compare_laps", "ms"),
    goal: atMost(30, " ms"),
  },
  {
    what: "the engineer's rules and Max on a frame",
    step: "bench",
    figure: timeOf("voice_on_frame", "us"),
    goal: atMost(0.3, " µs"),
  },
  {
    what: "allocations per frame of the engineer's rules and Max",
    step: "bench",
    figure: counterOf("voice_on_frame", "allocations", ""),
    goal: none,
  },
  {
    what: "GT7 datagram to an overlay page's socket, at the median",
    step: "bench",
    figure: counterOf("overlay_datagram_to_page", "median_ms", " ms"),
    goal: atMost(1, " ms"),
  },
  {
    what: "frames a second of the slowest of 50 overlay pages while a 51st stalls",
    step: "bench",
    figure: counterOf("overlay_fifty_pages", "slowest_page_fps", "/s"),
    goal: atLeastFrames(60),
  },
  {
    // The event's text and the server's one shared copy of it.
    what: "allocations per event broadcast to 50 overlay pages",
    step: "bench",
    figure: counterOf("overlay_broadcast_to_fifty_pages", "allocations_per_broadcast", ""),
    goal: atMost(2),
  },
  {
    what: "exporting 1 GiB with its validation, against zip -6 of the same files",
    step: "bench",
    figure: ratioOf("BM_ExportOneGiB", "BM_ZipSixOneGiB", "s"),
    goal: atMost(2, "×"),
  },
  {
    // The process held less before it than it does at the peak, so this bounds the extra.
    what: "memory of the whole process at its peak while exporting 1 GiB",
    step: "bench",
    figure: counterOf("BM_ExportOneGiB", "process_peak_MiB", " MiB"),
    goal: atMost(100, " MiB"),
  },
  {
    what: "frames a second that the slowest of four engineers gets over the real link",
    step: "bench",
    figure: fewestEngineerFrames("remote_publish_frame_to_four_engineers_over_quic"),
    goal: atLeastFrames(20),
  },
  {
    // The bench counts every time the engine thread had to wait for a lock that the link held;
    // its longest publish also counts the times the machine took the thread away.
    what: "waits of the engine thread while publishing frames to four engineers",
    step: "bench",
    figure: engineWaits("remote_publish_frame_to_four_engineers_over_quic"),
    goal: none,
  },
  {
    // One shared copy of the frame, however many engineers follow.
    what: "allocations per frame published to four engineers",
    step: "bench",
    figure: counterOf("remote_publish_frame_to_four_engineers_over_quic", "allocations", "", 6),
    goal: allocationsAtMost(1),
  },
  {
    what: "a 40 MiB reply across loopback, one stream",
    step: "bench",
    figure: timeOf("peer_40_mib_reply_over_loopback", "ms"),
    goal: atMost(2000, " ms"),
  },
  {
    what: "a 40 MiB reply across loopback, one framed message of the engineer link",
    step: "bench",
    figure: timeOf("remote_40_mib_reply_over_quic", "ms"),
    goal: atMost(2000, " ms"),
  },
  {
    // From the driver's write to the answer of the engineer's request, read and matched.
    what: "a 40 MiB reply to a request that the engineer's app forwarded, over the real link",
    step: "bench",
    figure: timeOf("remote_40_mib_reply_to_a_forwarded_request_over_quic", "ms"),
    goal: atMost(2000, " ms"),
  },
  {
    // The writers' share of the work, within the 50 ms between two frames of an engineer.
    what: "a frame written for each of four engineers",
    step: "bench",
    figure: timeOf("remote_frame_for_four_engineers", "ms"),
    goal: atMost(50, " ms"),
  },
  {
    what: "start to the app's root drawn, against an empty WebKitGTK window's first paint",
    step: "startup",
    figure: startupRatio("paintMs", "ms", "appRoot"),
    goal: atMost(1.3, "×"),
  },
  {
    what: "memory (PSS) at rest, against an empty WebKitGTK window",
    step: "startup",
    figure: startupRatio("pssMiB", "MiB"),
    goal: atMost(1.4, "×"),
  },
  {
    what: "script time per drawn frame of the Race screen, GT7 demo",
    step: "frames",
    figure: screenMean("Race"),
    goal: atMost(2, " ms"),
  },
  {
    what: "script time per drawn frame of the Engineering screen, GT7 demo",
    step: "frames",
    figure: screenMean("Engineering"),
    goal: atMost(4, " ms"),
  },
  {
    // Commits come from events that are not frames, such as a lap's end; one a second is a 60th.
    what: "React commits per drawn frame of the dashboard, GT7 demo",
    step: "frames",
    figure: (results) => commitsPerFrame(Object.values(results?.screens ?? {})),
    goal: atMost(0.02),
  },
  {
    what: "growth of the program's and page's private memory over ten minutes of demo",
    step: "memory",
    figure: memoryGrowth,
    goal: atMost(3, " %"),
  },
  {
    what: "a stored lap on screen after its pick, slowest",
    step: "lap-study",
    figure: largestOf("pick"),
    goal: atMost(300, " ms"),
  },
  {
    what: "a stored lap of 72,000 points on screen after its pick, slowest",
    step: "lap-study",
    figure: largestOf("longPick"),
    goal: atMost(300, " ms"),
  },
  ...[
    ["one lap", "onePlay"],
    ["two laps", "twoPlay"],
    ["a lap of 72,000 points", "longPlay"],
  ].map(([what, field]) => ({
    what: `script time per frame of the lap player, ${what}`,
    step: "lap-study",
    figure: playerFrame(field),
    goal: atMost(4, " ms"),
  })),
  {
    what: "React commits per frame of the lap player, over its three plays",
    step: "lap-study",
    figure: (results) => commitsPerFrame([results?.onePlay, results?.twoPlay, results?.longPlay]),
    goal: atMost(0.02),
  },
  {
    what: "drawing problems of a lap of 72,000 points (NaN, a panel that could not draw)",
    step: "lap-study",
    figure: (results) =>
      results && {
        value: results.longProblems === "none" ? 0 : 1,
        detail: results.longProblems,
      },
    goal: none,
  },
  {
    what: "the session list following a keystroke, 1,000 sessions, slowest",
    step: "sessions",
    figure: (results) => {
      const keystrokes = results && [results.toEmpty, results.toRows];
      if (keystrokes?.some((figures) => !figures)) {
        return { failure: "the probe printed no figures for a keystroke" };
      }
      return (
        keystrokes && {
          value: Math.max(...keystrokes.map((figures) => figures.largestMs)),
          detail: keystrokes
            .map(
              (figures, index) =>
                `${["to no match", "back to the rows"][index]} ${round(figures.largestMs)} ms (median ${round(figures.medianMs)})`,
            )
            .join("; "),
        }
      );
    },
    goal: atMost(100, " ms"),
  },
  ...["analysis", "sessions"].map((page) => ({
    what: `the most that the ${page === "analysis" ? "Analysis" : "Sessions"} page asks one request of the history over a driven lap, 100,000 laps`,
    step: "history-requests",
    figure: historyAsks(100_000, page),
    goal: atMost(1),
  })),
  ...[
    [100_000, 300, 400],
    [1_000_000, 1000, 600],
  ].flatMap(([laps, choosableMs, pageMB]) => [
    {
      what: `a session choosable after opening Analysis while driving, ${lapsText(laps)} laps`,
      step: "analysis-history",
      figure: windowRounds(laps, "choosableMs", "ms"),
      goal: atMost(choosableMs, " ms"),
    },
    {
      what: `the longest frame gap over a lap in Analysis while driving, ${lapsText(laps)} laps`,
      step: "analysis-history",
      figure: windowRounds(laps, "longestGapMs", "ms"),
      goal: atMost(100, " ms"),
    },
    {
      what: `the page's process at its largest in Analysis while driving, ${lapsText(laps)} laps`,
      step: "analysis-history",
      figure: windowRounds(laps, "pageMB", "MB"),
      goal: under(pageMB, " MB"),
    },
  ]),
];

/**
 * The verdict of one row from the results and failures of the steps, by step name: the figure's
 * text, "met", "MISSED", "skipped: …" or "failed: …", and whether it counts as met.
 */
export function judge(row, results, failures, gameData) {
  if (row.gameData && !(gameData && existsSync(join(gameData, row.gameData)))) {
    return ["", `skipped: the game data folder has no ${row.gameData}`, true];
  }
  if (failures[row.step]) {
    return ["", `failed: ${failures[row.step]}`, false];
  }
  try {
    const figure = row.figure(results[row.step]);
    if (figure?.failure) {
      return ["", `failed: ${figure.failure}`, false];
    }
    if (!figure || !Number.isFinite(figure.value)) {
      return ["", "failed: the step gave no such figure", false];
    }
    const met = row.goal.met(figure.value);
    return [figure.detail, met ? "met" : "MISSED", met];
  } catch (error) {
    if (error instanceof BenchmarkFailure) {
      return ["", `failed: ${error.message}`, false];
    }
    throw error;
  }
}
