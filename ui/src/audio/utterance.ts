/**
 * Cuts microphone sound into utterances by its energy, block by block, and turns an utterance into
 * the 16 kHz 16-bit samples that the recogniser takes.
 */

const LOUD_AT_LEAST = 0.012;
const HIGH_PASS_HZ = 180;
const MIN_VOICED_MS = 400;
const MAX_UTTERANCE_MS = 8000;
const END_AFTER_QUIET_MS = 700;
const BREATH_MS = 250;
const LOUD_BLOCKS_TO_START = 2;
const PRE_ROLL_BLOCKS = 8;
const FLOOR_FACTOR = 3.5;
const FIRST_FLOOR = 0.01;
const RECOGNITION_RATE = 16000;

export class UtteranceDetector {
  private floor = FIRST_FLOOR;
  private speaking = false;
  private loudRun = 0;
  private quietMs = 0;
  private blocks: Float32Array[] = [];
  private preRoll: Float32Array[] = [];
  private lengthMs = 0;
  private breath = false;
  private levelSum = 0;
  private levelCount = 0;
  private previousIn = 0;
  private previousOut = 0;
  /** The high-passed level of the last block, 0 to 1. */
  lastLevel = 0;

  /** The level of the noise heard between utterances; 3.5 times it starts one. */
  get noiseFloor(): number {
    return this.floor;
  }

  /** Takes one block at `rate` samples a second; returns an utterance when this block ended one. */
  feed(block: Float32Array, rate: number): Float32Array | undefined {
    const level = this.filteredLevel(block, rate);
    this.lastLevel = level;
    const loud = level > Math.max(LOUD_AT_LEAST, FLOOR_FACTOR * this.floor);
    const blockMs = (block.length * 1000) / rate;
    const copy = Float32Array.from(block);
    if (!this.speaking) {
      if (!loud) {
        this.floor = 0.95 * this.floor + 0.05 * level;
      }
      this.preRoll.push(copy);
      if (this.preRoll.length > PRE_ROLL_BLOCKS) {
        this.preRoll.shift();
      }
      this.loudRun = loud ? this.loudRun + 1 : 0;
      if (this.loudRun >= LOUD_BLOCKS_TO_START) {
        this.speaking = true;
        this.blocks = this.preRoll;
        this.preRoll = [];
        this.lengthMs = this.blocks.reduce((sum, held) => sum + (held.length * 1000) / rate, 0);
        this.quietMs = 0;
        this.breath = false;
        this.levelSum = 0;
        this.levelCount = 0;
      }
      return undefined;
    }
    this.blocks.push(copy);
    this.lengthMs += blockMs;
    this.levelSum += level;
    this.levelCount += 1;
    this.quietMs = loud ? 0 : this.quietMs + blockMs;
    if (this.quietMs >= BREATH_MS) {
      this.breath = true;
    }
    if (this.quietMs >= END_AFTER_QUIET_MS || this.lengthMs >= MAX_UTTERANCE_MS) {
      return this.end();
    }
    return undefined;
  }

  /** Forgets a started utterance; the noise floor and the filter stay. */
  reset(): void {
    this.speaking = false;
    this.loudRun = 0;
    this.blocks = [];
    this.preRoll = [];
  }

  private end(): Float32Array | undefined {
    const cut = this.quietMs < END_AFTER_QUIET_MS;
    const voicedMs = this.lengthMs - this.quietMs;
    const kept = voicedMs >= MIN_VOICED_MS && (!cut || this.breath);
    if (cut && !this.breath && this.levelCount > 0) {
      // Steady noise: learn it, so that it does not start the next utterance.
      this.floor = Math.max(this.floor, (0.5 * this.levelSum) / this.levelCount);
    }
    const blocks = this.blocks;
    this.reset();
    if (!kept) {
      return undefined;
    }
    const utterance = new Float32Array(blocks.reduce((sum, block) => sum + block.length, 0));
    let at = 0;
    for (const block of blocks) {
      utterance.set(block, at);
      at += block.length;
    }
    return utterance;
  }

  private filteredLevel(block: Float32Array, rate: number): number {
    const a = Math.exp((-2 * Math.PI * HIGH_PASS_HZ) / rate);
    let squares = 0;
    for (const x of block) {
      const y = a * (this.previousOut + x - this.previousIn);
      this.previousIn = x;
      this.previousOut = y;
      squares += y * y;
    }
    return block.length > 0 ? Math.sqrt(squares / block.length) : 0;
  }
}

/** The root mean square of the samples, 0 for none. */
export function blockLevel(block: Float32Array): number {
  let squares = 0;
  for (const x of block) {
    squares += x * x;
  }
  return block.length > 0 ? Math.sqrt(squares / block.length) : 0;
}

/** floor(n × 16000 / rate) samples: averaged down from a higher rate, interpolated up from a lower. */
export function toRecognitionRate(samples: Float32Array, rate: number): Int16Array {
  const count = Math.floor((samples.length * RECOGNITION_RATE) / rate);
  const out = new Int16Array(count);
  const r = rate / RECOGNITION_RATE;
  for (let i = 0; i < count; ++i) {
    let value: number;
    if (rate > RECOGNITION_RATE) {
      const from = Math.floor(i * r);
      const to = Math.min(samples.length, Math.max(from + 1, Math.floor((i + 1) * r)));
      let sum = 0;
      for (let j = from; j < to; ++j) {
        sum += samples[j] ?? 0;
      }
      value = sum / (to - from);
    } else {
      const at = i * r;
      const j = Math.floor(at);
      const here = samples[j] ?? 0;
      const next = samples[Math.min(j + 1, samples.length - 1)] ?? here;
      value = here + (next - here) * (at - j);
    }
    out[i] = Math.min(32767, Math.max(-32768, Math.round(value * 32767)));
  }
  return out;
}

/** Standard base64 of the samples as little-endian bytes. */
export function pcmBase64(samples: Int16Array): string {
  const bytes = new Uint8Array(samples.length * 2);
  const view = new DataView(bytes.buffer);
  samples.forEach((sample, i) => view.setInt16(i * 2, sample, true));
  let text = "";
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    text += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(text);
}
