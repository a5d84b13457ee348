const FULL_RATE = 60;
/** From this cap on, every frame of the display is drawn. */
const DISPLAY_RATE = 120;
/** Animation frames come a little early or late; without slack every other one would be missed. */
const JITTER_MS = 2;

interface Subscriber {
  draw: (nowMs: number) => void;
  minIntervalMs: number;
  lastCallAt: number;
  subscribed: boolean;
}

const intervalMs = (perSecond: number) => 1000 / Math.max(1, perSecond) - JITTER_MS;

/** The one animation-frame loop from which every live view draws. It rests while nobody listens. */
export class RenderTicker {
  /** Walked on every tick, so an array: a set would be walked with a new iterator each time. */
  private subscribers: Subscriber[] = [];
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
    const subscriber = { draw, minIntervalMs, lastCallAt: -Infinity, subscribed: true };
    this.subscribers = [...this.subscribers, subscriber];
    this.request ??= requestAnimationFrame(this.tick);
    return () => {
      subscriber.subscribed = false;
      this.subscribers = this.subscribers.filter((other) => other !== subscriber);
      if (this.subscribers.length === 0 && this.request !== null) {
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
    // A draw may end another one's subscription, which is then not called; one that begins waits
    // for the next tick.
    for (const subscriber of this.subscribers) {
      if (subscriber.subscribed && nowMs - subscriber.lastCallAt >= subscriber.minIntervalMs) {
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
