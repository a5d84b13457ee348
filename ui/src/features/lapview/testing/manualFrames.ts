import type { FrameSource } from "../clock";

/**
 * A replay clock's frames that come only when the test says so, at the time it names. With `now`,
 * the source tells the clock the time, as a timer's does; without, it is like display frames.
 */
export function manualFrames({ now: tellsTime = false } = {}) {
  let [now, pending] = [0, null as ((nowMs: number) => void) | null];
  const frames: FrameSource & { at(nowMs: number): void } = {
    request(callback) {
      pending = callback;
      return 1;
    },
    cancel() {
      pending = null;
    },
    at(nowMs) {
      now = nowMs;
      const callback = pending;
      pending = null;
      callback?.(nowMs);
    },
  };
  if (tellsTime) {
    frames.now = () => now;
  }
  return frames;
}
