import { type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { delimiter, join } from "node:path";
import { expect } from "@playwright/test";
import type { Desktop } from "./desktop";

const SINK = "corvane";
const RATE_HZ = 16_000;
/** The stretch over which loudness is measured: shorter than a word, longer than a click. */
const WINDOW_SAMPLES = RATE_HZ / 10;

/** Whether this machine has the sound server and its tools. */
export function hasSoundServer(): boolean {
  const folders = (process.env.PATH ?? "").split(delimiter);
  return ["pulseaudio", "pactl", "parec"].every((command) =>
    folders.some((folder) => existsSync(join(folder, command))),
  );
}

/**
 * A sound server private to one desktop, whose one output is a sink that plays nowhere. It loads
 * no module but the local socket and that sink, and ends with the desktop, or by itself two minutes
 * after its last client left. Programs started on the desktop afterwards play into it.
 */
export class NullSink {
  private constructor(private readonly desktop: Desktop) {}

  static async open(desktop: Desktop, home: string): Promise<NullSink> {
    const folder = join(home, "pulse");
    mkdirSync(folder, { recursive: true, mode: 0o700 });
    const socket = join(folder, "native");
    // The server and its clients keep their runtime files here, which goes with the test's home,
    // rather than in folders of their own in /tmp.
    desktop.env.XDG_RUNTIME_DIR = folder;
    desktop.env.PULSE_RUNTIME_PATH = folder;
    desktop.env.PULSE_STATE_PATH = folder;
    desktop.start(
      "pulseaudio",
      "--no-cpu-limit",
      "-n",
      "--daemonize=no",
      "--system=no",
      "--use-pid-file=no",
      "--exit-idle-time=120",
      "--realtime=no",
      "--high-priority=no",
      "--log-target=stderr",
      "-L",
      `module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
      "-L",
      `module-null-sink sink_name=${SINK}`,
    );
    desktop.env.PULSE_SERVER = `unix:${socket}`;
    await expect
      .poll(() => desktop.run("pactl", "get-default-sink"), { timeout: 20_000 })
      .toBe(`${SINK}\n`);
    return new NullSink(desktop);
  }

  /** Starts recording what the sink plays, as 16 kHz mono. */
  record(): Recording {
    return new Recording(
      this.desktop.start(
        "parec",
        `--device=${SINK}.monitor`,
        "--raw",
        "--format=s16le",
        `--rate=${RATE_HZ}`,
        "--channels=1",
        "--latency-msec=20",
      ),
    );
  }
}

/** What the sink has played since recording began, measured in windows of a tenth of a second. */
export class Recording {
  private readonly chunks: Buffer[] = [];
  private bytes = 0;

  constructor(recorder: ChildProcess) {
    recorder.stdout!.on("data", (chunk: Buffer) => {
      this.chunks.push(chunk);
      this.bytes += chunk.length;
    });
  }

  /** The samples recorded so far: a mark for `levels`. */
  get length(): number {
    return Math.floor(this.bytes / 2);
  }

  get seconds(): number {
    return this.length / RATE_HZ;
  }

  /** The root mean square of each whole window from `from` on, as a fraction of full scale. */
  levels(from = 0, to = this.length): number[] {
    const all = Buffer.concat(this.chunks);
    const levels: number[] = [];
    for (let start = from; start + WINDOW_SAMPLES <= to; start += WINDOW_SAMPLES) {
      let sum = 0;
      for (let at = start; at < start + WINDOW_SAMPLES; at++) {
        sum += (all.readInt16LE(at * 2) / 32768) ** 2;
      }
      levels.push(Math.sqrt(sum / WINDOW_SAMPLES));
    }
    return levels;
  }
}
