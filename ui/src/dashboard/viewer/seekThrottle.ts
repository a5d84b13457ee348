const INTERVAL_MS = 300;

/** Every seek makes the engine replay the session up to that point, so a drag must not flood it. */
export class SeekThrottle {
  private lastSentAt = -Infinity;
  private scheduled: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly send: (positionMs: number) => void) {}

  /** Sends at once if it may, else as soon as it may, in place of any seek still waiting. */
  request(positionMs: number): void {
    const waitMs = this.lastSentAt + INTERVAL_MS - performance.now();
    if (waitMs <= 0) {
      this.sendNow(positionMs);
    } else {
      clearTimeout(this.scheduled);
      this.scheduled = setTimeout(() => this.sendNow(positionMs), waitMs);
    }
  }

  sendNow(positionMs: number): void {
    clearTimeout(this.scheduled);
    this.lastSentAt = performance.now();
    this.send(positionMs);
  }
}
