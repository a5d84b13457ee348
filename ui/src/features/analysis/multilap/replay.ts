/** The multi-lap replay: a recorded clock stepped every 50 ms, and the axis point it has reached. */
import { clamp } from "@/base/numbers";
import type { MultiLapView } from "@/bridge/methods/laps";

const TICK_MS = 50;
const MAX_TICK_MS = 250;
const LONG_STEP_POINTS = 10;

export interface MultiLapReplayState {
  playing: boolean;
  clockMs: number;
  rate: number;
  /** The axis point under the cursor. */
  cursor: number;
}

/** Each axis point's value on the recorded clock: the axis itself in time, else A's elapsed time. */
export function recordedClock(view: MultiLapView): (number | null)[] {
  if (view.alignment === "time") {
    return view.axis;
  }
  return view.laps[0]?.elapsedMs ?? [];
}

export class MultiLapReplay {
  private state: MultiLapReplayState = { playing: false, clockMs: 0, rate: 1, cursor: 0 };
  private readonly listeners = new Set<() => void>();
  private timer: ReturnType<typeof setInterval> | null = null;
  private lastTickMs = 0;
  readonly endMs: number;

  constructor(
    private readonly clock: readonly (number | null)[],
    private readonly now: () => number = () => performance.now(),
  ) {
    this.endMs = clock.reduce<number>((end, value) => Math.max(end, value ?? -Infinity), 0);
  }

  get(): MultiLapReplayState {
    return this.state;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** The last point whose clock value is at most `clockMs`; 0 when none. */
  cursorAt(clockMs: number): number {
    let cursor = 0;
    this.clock.forEach((value, index) => {
      if (value !== null && value <= clockMs) {
        cursor = index;
      }
    });
    return cursor;
  }

  private set(changes: Partial<MultiLapReplayState>): void {
    const next = { ...this.state, ...changes };
    next.clockMs = clamp(next.clockMs, 0, this.endMs);
    next.cursor = this.cursorAt(next.clockMs);
    this.state = next;
    if (next.playing && this.timer === null) {
      this.lastTickMs = this.now();
      this.timer = setInterval(() => this.tick(), TICK_MS);
    } else if (!next.playing && this.timer !== null) {
      clearInterval(this.timer);
      this.timer = null;
    }
    this.listeners.forEach((listener) => listener());
  }

  tick(): void {
    const now = this.now();
    const elapsed = Math.min(MAX_TICK_MS, Math.max(0, now - this.lastTickMs));
    this.lastTickMs = now;
    const clockMs = this.state.clockMs + elapsed * this.state.rate;
    this.set(clockMs >= this.endMs ? { clockMs: this.endMs, playing: false } : { clockMs });
  }

  toggle(): void {
    if (this.state.playing) {
      this.set({ playing: false });
    } else {
      const atEnd = this.state.clockMs >= this.endMs;
      this.set({ playing: true, clockMs: atEnd ? 0 : this.state.clockMs });
    }
  }

  /** Pauses on the point: its clock value, or the last known one before it, or 0. */
  seekPoint(point: number): void {
    let clockMs = 0;
    for (let index = clamp(Math.round(point), 0, this.clock.length - 1); index >= 0; index--) {
      const value = this.clock[index];
      if (value !== null && value !== undefined) {
        clockMs = value;
        break;
      }
    }
    this.set({ playing: false, clockMs });
  }

  step(direction: 1 | -1, long: boolean): void {
    this.seekPoint(this.state.cursor + direction * (long ? LONG_STEP_POINTS : 1));
  }

  setRate(rate: number): void {
    this.set({ rate });
  }

  pause(): void {
    this.set({ playing: false });
  }

  dispose(): void {
    this.pause();
    this.listeners.clear();
  }
}

const LENGTH_TOLERANCE = 0.03;

/** With distance alignment, laps whose measured lengths differ too much to line up. */
export function lengthsDiffer(view: MultiLapView): boolean {
  const reference = view.laps[0]?.lengthM;
  if (view.alignment !== "distance" || !reference) {
    return false;
  }
  return view.laps.some(
    (lap) =>
      lap.lengthM !== null && Math.abs(lap.lengthM - reference) > LENGTH_TOLERANCE * reference,
  );
}

/** The plot's range, padded by 5 % of the span and at least 0.01; null without values. */
export function plotRange(series: readonly (readonly (number | null)[])[]) {
  let [min, max] = [Infinity, -Infinity];
  for (const values of series) {
    for (const value of values) {
      if (value !== null && Number.isFinite(value)) {
        min = Math.min(min, value);
        max = Math.max(max, value);
      }
    }
  }
  if (!(min <= max)) {
    return null;
  }
  const pad = Math.max((max - min) * 0.05, 0.01);
  return { min, max, bottom: min - pad, top: max + pad };
}
