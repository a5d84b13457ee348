/** The multi-lap replay: a recorded clock stepped every 50 ms, and the axis point it has reached. */
import { clamp } from "@/base/numbers";
import { extentOf } from "@/charts/series";
import type { MultiLapView } from "@/bridge/methods/laps";
import { formatRecordedGear } from "@/telemetry/format";
import { upToIn } from "@/telemetry/decimalMark";
import type { ChannelDef } from "@/telemetry/registry";
import { ReplayClock, type FrameSource } from "../../lapview/clock";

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

/** A timer's ticks as the clock's frames, so that the views follow 20 times a second. */
function timerTicks(): FrameSource {
  return {
    request: (callback) => window.setTimeout(() => callback(performance.now()), TICK_MS),
    cancel: (handle) => window.clearTimeout(handle),
    now: () => performance.now(),
  };
}

export class MultiLapReplay {
  private readonly replayClock: ReplayClock;
  private state: MultiLapReplayState = { playing: false, clockMs: 0, rate: 1, cursor: 0 };
  private readonly listeners = new Set<() => void>();
  readonly endMs: number;

  constructor(
    private readonly clock: readonly (number | null)[],
    ticks: FrameSource = timerTicks(),
  ) {
    this.endMs = clock.reduce<number>((end, value) => Math.max(end, value ?? -Infinity), 0);
    this.replayClock = new ReplayClock(ticks, MAX_TICK_MS);
    this.replayClock.subscribe(({ playing, clockMs, rate }) => {
      this.state = { playing, clockMs, rate, cursor: this.cursorAt(clockMs) };
      this.listeners.forEach((listener) => listener());
    });
    this.replayClock.reset(this.endMs, 0);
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

  toggle(): void {
    this.replayClock.toggle();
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
    this.replayClock.seek(clockMs);
  }

  step(direction: 1 | -1, long: boolean): void {
    this.seekPoint(this.state.cursor + direction * (long ? LONG_STEP_POINTS : 1));
  }

  setRate(rate: number): void {
    this.replayClock.setRate(rate);
  }

  pause(): void {
    this.replayClock.pause();
  }

  dispose(): void {
    this.replayClock.dispose();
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
  const extent = extentOf(...series);
  if (!extent) {
    return null;
  }
  const { min, max } = extent;
  const pad = Math.max((max - min) * 0.05, 0.01);
  return { min, max, bottom: min - pad, top: max + pad };
}

/** An extreme written beside a plot, in the words of the values table: a gear as R, N or its number. */
export function extremeText(channel: ChannelDef, value: number, language: string): string {
  return channel.id === "transmission.gear"
    ? formatRecordedGear(value)
    : upToIn(language, value, 2);
}
