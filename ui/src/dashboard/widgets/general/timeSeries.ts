/** The latest samples of a few channels against one shared x, in buffers that never grow. */
export class TimeSeries {
  length = 0;
  /** Changes whenever the samples do. */
  version = 0;
  private readonly xs: Float64Array;
  private readonly series: Float32Array[];
  /** Where the oldest sample is, once the ring has wrapped. */
  private start = 0;
  private minStep: number;

  constructor(
    seriesCount: number,
    readonly capacity: number,
    private readonly finestStep = 0,
  ) {
    this.minStep = finestStep;
    this.xs = new Float64Array(capacity);
    this.series = Array.from({ length: seriesCount }, () => new Float32Array(capacity));
  }

  /** Samples are numbered from the oldest. */
  x(sample: number): number {
    return this.xs[this.slot(sample)] ?? NaN;
  }

  value(series: number, sample: number): number {
    return this.series[series]?.[this.slot(sample)] ?? NaN;
  }

  /**
   * The lowest and highest value of a series from sample `first` on, written into `span`; infinite
   * the wrong way round without a sample. Charts ask for it on every frame, over thousands of
   * samples, so it reads the buffer straight.
   */
  extent(series: number, first: number, span: { min: number; max: number }): void {
    const values = this.series[series];
    let min = Infinity;
    let max = -Infinity;
    for (let sample = Math.max(0, first); values && sample < this.length; sample++) {
      const value = values[(this.start + sample) % this.capacity] ?? NaN;
      min = value < min ? value : min;
      max = value > max ? value : max;
    }
    span.min = min;
    span.max = max;
  }

  clear(): void {
    this.version++;
    this.length = 0;
    this.start = 0;
    this.minStep = this.finestStep;
  }

  /** Adds a sample, dropping the oldest when full. */
  push(x: number, valueOf: (series: number) => number): void {
    if (this.length === this.capacity) {
      this.start = this.slot(1);
      this.length--;
    }
    this.version++;
    const slot = this.slot(this.length++);
    this.xs[slot] = x;
    for (let series = 0; series < this.series.length; series++) {
      const values = this.series[series];
      if (values) {
        values[slot] = valueOf(series);
      }
    }
  }

  /**
   * Adds a sample without ever losing the beginning: when full, the resolution halves instead.
   * An x that goes back, as after a rewind, replaces what was recorded beyond it.
   */
  pushThinning(x: number, valueOf: (series: number) => number): void {
    const kept = this.firstFrom(x);
    if (kept !== this.length) {
      this.length = kept;
      this.version++;
    }
    if (this.length > 0 && x - this.x(this.length - 1) <= this.minStep) {
      return;
    }
    if (this.length === this.capacity) {
      this.halve();
    }
    this.push(x, valueOf);
  }

  /** The number of the first sample at or after `x`. */
  firstFrom(x: number): number {
    return this.search(x, false);
  }

  /** The number of the first sample after `x`. */
  firstAfter(x: number): number {
    return this.search(x, true);
  }

  /** The number of samples from the oldest that lie before `x`, or at it too with `atToo`. */
  private search(x: number, atToo: boolean): number {
    let low = 0;
    let high = this.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      const sampleX = this.x(middle);
      if (sampleX < x || (atToo && sampleX === x)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  private slot(sample: number): number {
    return (this.start + sample) % this.capacity;
  }

  private halve(): void {
    const span = this.x(this.length - 1) - this.x(0);
    this.minStep = Math.max(2 * this.minStep, (2 * span) / this.capacity);
    this.length = Math.ceil(this.length / 2);
    for (const values of [this.xs, ...this.series]) {
      for (let sample = 0; sample < this.length; sample++) {
        values[this.slot(sample)] = values[this.slot(2 * sample)] ?? NaN;
      }
    }
  }
}
