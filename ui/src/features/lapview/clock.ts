/**
 * The replay's clock, kept outside React: panels read it from the render ticker and draw, and only
 * the player bar's few texts follow it on screen.
 */
import { clamp } from "@/base/numbers";

/** A long pause between two frames (a hidden window) must not jump the replay. */
const MAX_FRAME_MS = 100;
/** Pressing play this close to the end starts over. */
const END_SLACK_MS = 1;

export const STEP_MS = 250;
export const LONG_STEP_MS = 2000;
export const RATES = [0.25, 0.5, 1, 2, 4] as const;

export interface ClockState {
  playing: boolean;
  clockMs: number;
  endMs: number;
  rate: number;
}

type Listener = (state: ClockState) => void;

/** What moves a playing clock on: display frames, or a timer for views that follow less often. */
export interface FrameSource {
  request(callback: (nowMs: number) => void): number;
  cancel(handle: number): void;
  /** When there is one, the first frame after play counts from play; else it counts nothing. */
  now?(): number;
}

export class ReplayClock {
  private state: ClockState = { playing: false, clockMs: 0, endMs: 0, rate: 1 };
  private readonly listeners = new Set<Listener>();
  private frame: number | null = null;
  private lastFrameMs: number | null = null;

  constructor(
    private readonly frames: FrameSource = {
      request: (callback) => requestAnimationFrame(callback),
      cancel: (handle) => cancelAnimationFrame(handle),
    },
    private readonly maxFrameMs = MAX_FRAME_MS,
  ) {}

  get(): ClockState {
    return this.state;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(changes: Partial<ClockState>): void {
    const next = { ...this.state, ...changes };
    next.clockMs = clamp(next.clockMs, 0, Math.max(0, next.endMs));
    this.state = next;
    if (next.playing && this.frame === null) {
      this.lastFrameMs = this.frames.now?.() ?? null;
      this.frame = this.frames.request(this.advance);
    } else if (!next.playing && this.frame !== null) {
      this.frames.cancel(this.frame);
      this.frame = null;
    }
    this.listeners.forEach((listener) => listener(next));
  }

  private readonly advance = (nowMs: number): void => {
    this.frame = null;
    const { playing, clockMs, endMs, rate } = this.state;
    if (!playing) {
      return;
    }
    const elapsed =
      this.lastFrameMs === null ? 0 : Math.min(this.maxFrameMs, nowMs - this.lastFrameMs);
    this.lastFrameMs = nowMs;
    const next = clockMs + Math.max(0, elapsed) * rate;
    if (next >= endMs) {
      this.set({ clockMs: endMs, playing: false });
      return;
    }
    this.frame = this.frames.request(this.advance);
    this.set({ clockMs: next });
  };

  /** A new replay: paused at `clockMs`. */
  reset(endMs: number, clockMs: number): void {
    this.set({ endMs, clockMs, playing: false });
  }

  setEnd(endMs: number): void {
    this.set({ endMs });
  }

  toggle(): void {
    const { playing, clockMs, endMs } = this.state;
    if (playing) {
      this.set({ playing: false });
    } else {
      this.set({ playing: true, clockMs: clockMs >= endMs - END_SLACK_MS ? 0 : clockMs });
    }
  }

  step(direction: 1 | -1, long = false): void {
    const by = (long ? LONG_STEP_MS : STEP_MS) * direction;
    this.set({ playing: false, clockMs: this.state.clockMs + by });
  }

  seek(clockMs: number): void {
    this.set({ playing: false, clockMs });
  }

  restart(): void {
    this.seek(0);
  }

  setRate(rate: number): void {
    this.set({ rate });
  }

  pause(): void {
    this.set({ playing: false });
  }

  dispose(): void {
    this.set({ playing: false });
    this.listeners.clear();
  }
}
