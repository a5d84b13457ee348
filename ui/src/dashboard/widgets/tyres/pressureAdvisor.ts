/** Below this the car is in the pits or stopped, and its tyres are cooling. */
const MIN_DRIVING_SPEED_MS = 14;
const RESET_AFTER_STOPPED_S = 20;
const AVERAGING_S = 20;
const SETTLED_AFTER_S = 45;
/** A longer step means the page was not drawing, and says nothing about the tyres. */
const MAX_STEP_S = 2;

export interface PressureWindow {
  lowKpa: number;
  highKpa: number;
}

export interface PressureAdvice {
  verdict: "low" | "ok" | "high";
  /** What to add to the cold pressure to land in the middle of the window. */
  changeKpa: number;
}

/** Learns each tyre's hot pressure while the car is being driven. */
export class TyrePressureAdvisor {
  /** NaN until the tyre has reported a pressure on track. */
  private averagesKpa = [NaN, NaN, NaN, NaN];
  private drivenS = 0;
  private stoppedS = 0;

  update(stepS: number, speedMs: number, pressuresKpa: readonly number[]): void {
    if (!(stepS > 0 && stepS <= MAX_STEP_S)) {
      return;
    }
    if (!(speedMs >= MIN_DRIVING_SPEED_MS)) {
      this.stand(stepS);
      return;
    }
    this.stoppedS = 0;
    this.drivenS += stepS;
    pressuresKpa.forEach((pressure, wheel) => {
      const average = this.averageKpa(wheel);
      if (pressure > 0) {
        this.averagesKpa[wheel] = Number.isNaN(average)
          ? pressure
          : average + (pressure - average) * (stepS / AVERAGING_S);
      }
    });
  }

  averageKpa(wheel: number): number {
    return this.averagesKpa[wheel] ?? NaN;
  }

  /** Null while still measuring. */
  advise(wheel: number, { lowKpa, highKpa }: PressureWindow): PressureAdvice | null {
    const average = this.averageKpa(wheel);
    if (Number.isNaN(average) || this.drivenS < SETTLED_AFTER_S) {
      return null;
    }
    return {
      verdict: average < lowKpa ? "low" : average > highKpa ? "high" : "ok",
      changeKpa: (lowKpa + highKpa) / 2 - average,
    };
  }

  private stand(stepS: number): void {
    this.stoppedS += stepS;
    if (this.stoppedS >= RESET_AFTER_STOPPED_S) {
      this.averagesKpa.fill(NaN);
      this.drivenS = 0;
    }
  }
}
