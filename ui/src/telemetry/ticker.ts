const FULL_RATE = 60;
/** From this cap on, every frame of the display is drawn. */
const DISPLAY_RATE = 120;
/** Animation frames come a little early or late; without slack every other one would be missed. */
const JITTER_MS = 2;

interface Subscriber {
  draw: (nowMs: number) => void;
  minIntervalMs: number;
  lastCallAt: number;
}

const intervalMs = (perSecond: number) => 1000 / Math.max(1, perSecond) - JITTER_MS;

/** The one animation-frame loop from which every live view draws. It rests while nobody listens. */
export class RenderTicker {
  private readonly subscribers = new Set<Subscriber>();
  private minIntervalMs = intervalMs(FULL_RATE);
  private lastTickAt = -Infinity;
  private request: number | null = null;

  /** Caps every subscriber. */
  setRate(fps: number): void {
    const cap = Number.isFinite(fps) && fps > 0 ? fps : FULL_RATE;
    this.minIntervalMs = cap >= DISPLAY_RATE ? 0 : intervalMs(cap);
  }

  /** Calls `draw` up to `rate` times a second (from 60: on every tick); returns how to stop. */
  subscribe(draw: (nowMs: number) => void, rate = FULL_RATE): () => void {
    const minIntervalMs = rate >= FULL_RATE ? 0 : intervalMs(rate);
    const subscriber = { draw, minIntervalMs, lastCallAt: -Infinity };
    this.subscribers.add(subscriber);
    this.request ??= requestAnimationFrame(this.tick);
    return () => {
      this.subscribers.delete(subscriber);
      if (this.subscribers.size === 0 && this.request !== null) {
        cancelAnimationFrame(this.request);
        this.request = null;
      }
    };
  }

  private readonly tick = (nowMs: number): void => {
    this.request = requestAnimationFrame(this.tick);
    if (nowMs - this.lastTickAt < this.minIntervalMs) {
      return;
    }
    this.lastTickAt = nowMs;
    for (const subscriber of this.subscribers) {
      if (nowMs - subscriber.lastCallAt >= subscriber.minIntervalMs) {
        subscriber.lastCallAt = nowMs;
        try {
          subscriber.draw(nowMs);
        } catch (error) {
          // eslint-disable-next-line no-console -- one broken widget must not freeze the others
          console.error(error);
        }
      }
    }
  };
}

export const ticker = new RenderTicker();
