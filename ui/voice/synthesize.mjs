// node synthesize.mjs OUT [--cache DIR] [--jobs N]
//
// Speaks every clip of the scripts beside this file into OUT/voice/<lang>/..., as the page carries
// them: festival for English, espeak-ng for Portuguese, ffmpeg to trim, level and encode. Each clip
// is kept in the cache under a hash of everything that makes its bytes, so a build speaks only
// what changed. A recording at recorded/<lang>/[max/]<name>.mp3 is taken in place of the voice.
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { readScripts } from "./scripts.mjs";

const here = dirname(fileURLToPath(import.meta.url));

// Changing how a clip is made changes this, and so every hash.
const RECIPE = 1;
// Answers are chains of clips, so the silence at both ends goes; 20 ms of it stays.
const TRIM =
  "silenceremove=start_periods=1:start_threshold=-45dB:start_silence=0.02,areverse," +
  "silenceremove=start_periods=1:start_threshold=-45dB:start_silence=0.02,areverse";
const FFMPEG_BATCH = 40;

// Festival's voice is quieter than espeak-ng's by about 5 dB on average.
const VOICES = {
  en: { tool: "festival", voice: "cmu_us_slt_arctic_hts", gain_db: 5 },
  "pt-BR": { tool: "espeak-ng", voice: "pt-br", speed: 165, gain_db: 0 },
};
// The call-outs in full quality, Max's many short clips small.
const FORMATS = {
  callout: ["-ar", "44100", "-c:a", "libmp3lame", "-q:a", "4"],
  max: ["-ar", "16000", "-c:a", "libmp3lame", "-b:a", "24k"],
};
// The radio's opening and closing sounds: a short tone, up for the opening, down for the closing.
const BEEPS = [
  {
    name: "bip_in",
    graph:
      "sine=frequency=1250:sample_rate=44100:duration=0.06[a];sine=frequency=1650:sample_rate=44100:duration=0.06[b];[a][b]concat=n=2:v=0:a=1,afade=t=in:d=0.01,afade=t=out:st=0.1:d=0.02,volume=6dB",
  },
  {
    name: "bip_out",
    graph:
      "sine=frequency=1650:sample_rate=44100:duration=0.06[a];sine=frequency=1100:sample_rate=44100:duration=0.06[b];[a][b]concat=n=2:v=0:a=1,afade=t=in:d=0.01,afade=t=out:st=0.1:d=0.02,volume=6dB",
  },
];

function options(argv) {
  const [out, ...rest] = argv;
  const found = { out, cache: join(out ?? ".", "cache"), jobs: 3 };
  for (let i = 0; i < rest.length; i += 2) {
    if (rest[i] === "--cache") found.cache = rest[i + 1];
    else if (rest[i] === "--jobs") found.jobs = Math.max(1, Number(rest[i + 1]) || 1);
    else throw new Error(`unknown option ${rest[i]}`);
  }
  if (!out) {
    throw new Error("usage: node synthesize.mjs OUT [--cache DIR] [--jobs N]");
  }
  return found;
}

function run(command, args, input) {
  return new Promise((resolve, reject) => {
    const stdin = input === undefined ? "ignore" : "pipe";
    const child = spawn(command, args, { stdio: [stdin, "ignore", "pipe"] });
    let errors = "";
    child.stderr.on("data", (chunk) => (errors += chunk));
    child.on("error", reject);
    child.on("close", (code) =>
      code === 0
        ? resolve()
        : reject(new Error(`${command} failed (${code}): ${errors.slice(-2000)}`)),
    );
    if (child.stdin) {
      // A tool that ends before reading all of its input fails by its exit code, not by the
      // broken pipe that writing to it then meets.
      child.stdin.on("error", () => {});
      child.stdin.end(input);
    }
  });
}

/** Runs the tasks, at most `jobs` at a time. */
async function pool(tasks, jobs) {
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      await tasks[next++]();
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, tasks.length) }, worker));
}

function chunks(list, size) {
  return Array.from({ length: Math.ceil(list.length / size) }, (_, i) =>
    list.slice(i * size, (i + 1) * size),
  );
}

// One festival process reads a whole batch: starting it costs a second.
function festivalBatch(clips, voice) {
  const quoted = (text) => `"${text.replace(/[\\"]/g, "\\$&")}"`;
  const lines = clips.map(
    (clip) =>
      `(utt.save.wave (utt.synth (Utterance Text ${quoted(clip.words)})) ${quoted(clip.wav)} 'riff)`,
  );
  return [`(voice_${voice})`, ...lines].join("\n") + "\n";
}

async function speak(clips, work, jobs) {
  const byTool = (tool) => clips.filter((clip) => VOICES[clip.lang].tool === tool);
  const english = byTool("festival");
  const tasks = chunks(english, Math.ceil(english.length / jobs) || 1).map((batch, i) => () => {
    const script = join(work, `batch-${i}.scm`);
    writeFileSync(script, festivalBatch(batch, VOICES.en.voice));
    // `festival --pipe` says 0 after an error; `-b` does not.
    return run("festival", ["-b", script]);
  });
  for (const clip of byTool("espeak-ng")) {
    const { voice, speed } = VOICES[clip.lang];
    tasks.push(() =>
      run("espeak-ng", ["-v", voice, "-s", String(speed), "-w", clip.wav, clip.words]),
    );
  }
  await pool(tasks, jobs);
}

async function encode(clips, jobs) {
  const tasks = chunks(clips, FFMPEG_BATCH).map((batch) => () => {
    const args = ["-hide_banner", "-loglevel", "error", "-y"];
    const graph = [];
    batch.forEach((clip, i) => {
      if (clip.graph) {
        graph.push(
          `${clip.graph.replaceAll("[a]", `[a${i}]`).replaceAll("[b]", `[b${i}]`)}[o${i}]`,
        );
      } else {
        args.push("-i", clip.wav);
        const input = args.filter((arg) => arg === "-i").length - 1;
        graph.push(`[${input}:a]${TRIM},volume=${VOICES[clip.lang].gain_db}dB[o${i}]`);
      }
    });
    args.push("-filter_complex", graph.join(";"));
    batch.forEach((clip, i) => {
      args.push("-map", `[o${i}]`, "-ac", "1", ...FORMATS[clip.format], "-map_metadata", "-1");
      args.push(clip.partial);
    });
    return run("ffmpeg", args);
  });
  await pool(tasks, jobs);
  for (const clip of clips) {
    renameSync(clip.partial, clip.cached);
  }
}

function hashOf(parts) {
  return createHash("sha256").update(JSON.stringify(parts)).digest("hex").slice(0, 32);
}

/** What is missing of the tools, in words; empty when all are there. */
export function missingTools() {
  return ["festival", "espeak-ng", "ffmpeg"].filter(
    (tool) => spawnSync(tool, ["--version"], { stdio: "ignore" }).error,
  );
}

async function main() {
  const { out, cache, jobs } = options(process.argv.slice(2));
  const missing = missingTools();
  if (missing.length > 0) {
    throw new Error(`cannot speak the voice clips without ${missing.join(", ")}`);
  }
  mkdirSync(cache, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), "corvane-voice-"));
  // The clips are renamed into the cache, and a rename never crosses file systems: /tmp is often
  // one of its own. A folder per run, so that two builds sharing the cache never write one file.
  const staging = mkdtempSync(join(cache, "partial-"));
  try {
    const clips = [];
    for (const [lang, list] of Object.entries(readScripts(here))) {
      for (const clip of list) {
        const path = `${lang}/${clip.max ? "max/" : ""}${clip.name}.mp3`;
        const format = clip.max ? "max" : "callout";
        const hash = hashOf([RECIPE, lang, VOICES[lang], FORMATS[format], TRIM, clip.words]);
        clips.push({ ...clip, lang, path, format, hash });
      }
    }
    for (const beep of BEEPS) {
      const hash = hashOf([RECIPE, beep.graph, FORMATS.callout]);
      clips.push({ ...beep, path: `radio/${beep.name}.mp3`, format: "callout", hash });
    }
    clips.forEach((clip, i) => {
      clip.recorded = join(here, "recorded", clip.path);
      clip.cached = join(cache, `${clip.hash}.mp3`);
      clip.partial = join(staging, `${i}.mp3`);
      clip.wav = join(work, `${i}.wav`);
    });
    const wanted = clips.filter((clip) => !existsSync(clip.recorded) && !existsSync(clip.cached));
    if (wanted.length > 0) {
      console.log(`Speaking ${wanted.length} voice clips`);
      await speak(
        wanted.filter((clip) => !clip.graph),
        work,
        jobs,
      );
      await encode(wanted, jobs);
    }
    const folder = join(out, "voice");
    rmSync(folder, { recursive: true, force: true });
    for (const clip of clips) {
      const target = join(folder, clip.path);
      mkdirSync(dirname(target), { recursive: true });
      copyFileSync(existsSync(clip.recorded) ? clip.recorded : clip.cached, target);
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
    rmSync(staging, { recursive: true, force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`voice clips: ${error.message}`);
    process.exit(1);
  });
}
