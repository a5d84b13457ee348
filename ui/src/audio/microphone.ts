/**
 * The microphone while it is wanted: opened with the system's echo cancellation, noise suppression
 * and gain control, read in blocks of 2,048 samples, watched for stalls, and opened again after any
 * failure.
 */
import { errorText } from "@/base/errors";
import { request } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import { audioPlatform } from "@/platform/audio";
import { blockLevel } from "./utterance";

const BLOCK_FRAMES = 2048;
const LEVEL_EVERY_MS = 200;
const HEALTH_EVERY_MS = 2000;
const STALLED_AFTER_MS = 5000;
const SUSPENDED_FOR_MS = 6000;
const RESTART_AFTER_MS = 1000;
const RETRY_REFUSED_MS = 5000;
const RETRY_OTHER_MS = 1000;

export interface MicrophoneHooks {
  wanted(): boolean;
  block(samples: Float32Array, rate: number): void;
  /** 0 to 1, at most five times a second. */
  level(level: number): void;
  /** Open, or closed with the failure's name (or text) when it failed. */
  changed(listening: boolean, error?: string): void;
}

interface Running {
  context: AudioContext;
  stream: MediaStream;
  health: ReturnType<typeof setInterval>;
}

/** WebKit's OverconstrainedError is no DOMException, yet it names the failure all the same. */
function failureName(error: unknown): string {
  const name: unknown =
    typeof error === "object" && error !== null && "name" in error && error.name;
  return typeof name === "string" && name !== "" && name !== "Error" ? name : errorText(error);
}

export interface Microphone {
  /** Opens it when wanted and not open or opening. */
  start(): Promise<void>;
  /** Closes it and cancels a pending restart. */
  stop(): void;
}

export function createMicrophone(hooks: MicrophoneHooks): Microphone {
  let running: Running | undefined;
  let starting = false;
  let pending: ReturnType<typeof setTimeout> | undefined;

  function later(ms: number): void {
    pending ??= setTimeout(() => {
      pending = undefined;
      void start();
    }, ms);
  }

  function release({ context, stream, health }: Running): void {
    clearInterval(health);
    stream.getTracks().forEach((track) => track.stop());
    context.close().catch(() => undefined);
  }

  function close(): void {
    const open = running;
    running = undefined;
    if (open) {
      release(open);
      hooks.changed(false);
    }
  }

  function restart(state: string): void {
    log("warn", `max: microphone ${state}; restarting`);
    close();
    later(RESTART_AFTER_MS);
  }

  async function open(): Promise<Running | undefined> {
    const answer = await request("ensure_microphone").catch(() => ({ granted: true }));
    if (!answer?.granted) {
      throw new DOMException("the system refused the microphone", "NotAllowedError");
    }
    const platform = audioPlatform();
    const stream = await platform.openMicrophone({
      audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
    });
    if (!hooks.wanted()) {
      stream.getTracks().forEach((track) => track.stop());
      return undefined;
    }
    const context = platform.createContext();
    if (!context) {
      stream.getTracks().forEach((track) => track.stop());
      throw new Error("no audio");
    }
    if (context.state === "suspended") {
      await context.resume().catch(() => undefined);
    }
    let lastBlockAt = Date.now();
    let levelAt = -Infinity;
    let suspendedSince: number | undefined;
    const node = context.createScriptProcessor(BLOCK_FRAMES, 1, 1);
    node.onaudioprocess = (event) => {
      const now = Date.now();
      lastBlockAt = now;
      const samples = event.inputBuffer.getChannelData(0);
      event.outputBuffer.getChannelData(0).fill(0);
      if (now - levelAt >= LEVEL_EVERY_MS) {
        levelAt = now;
        hooks.level(Math.min(1, 8 * blockLevel(samples)));
      }
      hooks.block(samples, context.sampleRate);
    };
    context.createMediaStreamSource(stream).connect(node);
    node.connect(context.destination);
    stream.getAudioTracks()[0]?.addEventListener("ended", () => {
      if (running?.stream === stream) {
        log("warn", "max: microphone disconnected; restarting");
        close();
        later(RESTART_AFTER_MS);
      }
    });
    const health = setInterval(() => {
      if (running?.context !== context) {
        return;
      }
      const now = Date.now();
      if (context.state === "closed") {
        restart("closed");
      } else if (context.state === "suspended") {
        suspendedSince ??= now;
        context.resume().catch(() => undefined);
        if (now - suspendedSince >= SUSPENDED_FOR_MS) {
          restart("suspended");
        }
      } else {
        suspendedSince = undefined;
        if (platform.isVisible() && now - lastBlockAt > STALLED_AFTER_MS) {
          restart("stalled");
        }
      }
    }, HEALTH_EVERY_MS);
    return { context, stream, health };
  }

  async function start(): Promise<void> {
    if (!hooks.wanted() || running || starting) {
      return;
    }
    starting = true;
    try {
      const opened = await open();
      if (opened && !hooks.wanted()) {
        release(opened);
      } else if (opened) {
        running = opened;
        hooks.changed(true);
      }
    } catch (error) {
      const name = failureName(error);
      hooks.changed(false, name);
      if (hooks.wanted()) {
        later(name === "NotAllowedError" ? RETRY_REFUSED_MS : RETRY_OTHER_MS);
      }
    } finally {
      starting = false;
    }
  }

  function stop(): void {
    clearTimeout(pending);
    pending = undefined;
    close();
  }

  return { start, stop };
}
