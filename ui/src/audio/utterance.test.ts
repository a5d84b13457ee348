import { describe, expect, it } from "vitest";
import { pcmBase64, toRecognitionRate, UtteranceDetector } from "./utterance";

const RATE = 48000;
const BLOCK = 2048;
const BLOCK_MS = (BLOCK * 1000) / RATE;

/** A block of a 440 Hz tone at `amplitude`, or silence. */
function tone(amplitude: number, start = 0): Float32Array {
  return Float32Array.from({ length: BLOCK }, (_, i) =>
    amplitude === 0 ? 0 : amplitude * Math.sin((2 * Math.PI * 440 * (start + i)) / RATE),
  );
}

/** Feeds `ms` of the tone; returns every utterance that ended. */
function feed(detector: UtteranceDetector, amplitude: number, ms: number): Float32Array[] {
  const found: Float32Array[] = [];
  for (let at = 0; at < ms; at += BLOCK_MS) {
    const utterance = detector.feed(tone(amplitude, Math.round((at * RATE) / 1000)), RATE);
    if (utterance) {
      found.push(utterance);
    }
  }
  return found;
}

describe("the utterance detector", () => {
  it.each([
    // Two loud blocks start it, with six quiet ones before them: 341 ms. More than two loud
    // blocks reach the 400 ms of speech.
    ["a burst too short to be speech", 80, 0],
    ["a burst just long enough", 130, 1],
    ["a short question", 700, 1],
    ["a sentence with a breath in it", 2500, 1],
  ])("%s", (_, speechMs, count) => {
    const detector = new UtteranceDetector();
    feed(detector, 0, 300);
    const found = [...feed(detector, 0.2, speechMs), ...feed(detector, 0, 1000)];
    expect(found).toHaveLength(count);
    if (count > 0) {
      const seconds = found[0]!.length / RATE;
      // The pre-roll holds up to eight blocks, the end the 700 ms of quiet that closed it.
      expect(seconds).toBeGreaterThan((speechMs + 700) / 1000);
      expect(seconds).toBeLessThan((speechMs + 700) / 1000 + (9 * BLOCK_MS) / 1000);
    }
  });

  it("cuts an utterance at 8 s, keeping it when there was a breath", () => {
    const detector = new UtteranceDetector();
    feed(detector, 0, 300);
    const found = [...feed(detector, 0.2, 3000), ...feed(detector, 0, 300)];
    found.push(...feed(detector, 0.2, 6000));
    expect(found).toHaveLength(1);
    expect(found[0]!.length / RATE).toBeCloseTo(8, 0);
  });

  it("drops steady noise without a pause and learns it, so the same noise starts nothing again", () => {
    const detector = new UtteranceDetector();
    feed(detector, 0, 300);
    expect(feed(detector, 0.1, 8500)).toHaveLength(0);
    const learned = detector.noiseFloor;
    expect(learned).toBeGreaterThan(0.02);
    expect([...feed(detector, 0.1, 8500), ...feed(detector, 0, 1000)]).toHaveLength(0);
    // Louder speech over it is still heard.
    expect([...feed(detector, 0.6, 1000), ...feed(detector, 0, 1000)]).toHaveLength(1);
  });

  it("starts afresh after a reset, as while the app's own voice plays", () => {
    const detector = new UtteranceDetector();
    feed(detector, 0, 300);
    feed(detector, 0.2, 600);
    detector.reset();
    expect(feed(detector, 0, 1000)).toHaveLength(0);
  });
});

describe("samples for the recogniser", () => {
  it("makes 1.5 s at 48 kHz into 24,000 samples, 48,000 bytes", () => {
    const samples = toRecognitionRate(new Float32Array(72000), 48000);
    expect(samples).toHaveLength(24000);
    expect(atob(pcmBase64(samples))).toHaveLength(48000);
  });

  it.each([
    ["averages down from 32 kHz", [0.5, 0.25, -1, -1, 1], 32000, [12288, -32767]],
    ["interpolates up from 8 kHz", [0, 0.5], 8000, [0, 8192, 16384, 16384]],
    ["clamps and rounds at full scale", [2, -2, 0.00002], 16000, [32767, -32768, 1]],
  ])("%s", (_, input, rate, expected) => {
    expect([...toRecognitionRate(Float32Array.from(input), rate)]).toEqual(expected);
  });

  it("writes little-endian bytes", () => {
    expect(pcmBase64(Int16Array.from([1, -2, 0x1234]))).toBe(btoa("\x01\x00\xfe\xff\x34\x12"));
  });
});
