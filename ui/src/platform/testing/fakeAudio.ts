import { onTestFinished } from "vitest";
import { forgetAudioOutput } from "@/audio/output";
import { setAudioPlatform } from "../audio";

/** A sound scheduled on a fake context: what it plays, from when, and whether it was stopped. */
export interface FakeSource {
  address: string | undefined;
  startedAt: number | undefined;
  stopped: boolean;
  onended: (() => void) | null;
  /** Ends the sound as the clock would. */
  end(): void;
}

/** A tone of an oscillator: its pitch, when it plays, and the steps of the gain it goes through. */
export interface FakeTone {
  frequency: number;
  startedAt: number | undefined;
  stoppedAt: number | undefined;
  /** [value, at] of every set and ramp of the gain, in the order they were asked for. */
  gain: [number, number][];
}

/** A microphone's processing node; `feed` hands it one block, as the webview would. */
export interface FakeProcessor {
  feed(block: Float32Array): void;
}

interface FakeAudioOptions {
  /** Addresses that answer 404. */
  missing?: string[];
  /** Seconds of every decoded clip, by address; 1 otherwise. */
  durations?: Record<string, number>;
  /** No audio context at all. */
  noContext?: boolean;
  sampleRate?: number;
  /** The microphone's refusal: the name of its DOMException, or the very value it rejects with. */
  microphoneFails?: string | object;
}

/**
 * The webview's sound without a sound device, until the test ends: clips are fetched from a table,
 * "decoded" into buffers that remember their address, and played on a clock that the test moves.
 */
export function fakeAudio(options: FakeAudioOptions = {}) {
  const sources: FakeSource[] = [];
  const tones: FakeTone[] = [];
  const processors: FakeProcessor[] = [];
  const fetched: string[] = [];
  const contexts: { state: AudioContextState; closed: boolean }[] = [];
  let microphonesOpen = 0;
  let microphoneAsks = 0;
  const clock = { now: 0 };

  function createContext(): AudioContext {
    const context = {
      state: "running" as AudioContextState,
      closed: false,
      sampleRate: options.sampleRate ?? 48000,
      get currentTime() {
        return clock.now;
      },
      destination: {},
      resume: () => Promise.resolve(),
      close() {
        context.state = "closed";
        context.closed = true;
        return Promise.resolve();
      },
      createGain() {
        const steps: [number, number][] = [];
        const step = (value: number, at: number) => void steps.push([value, at]);
        return {
          steps,
          gain: { value: 1, setValueAtTime: step, exponentialRampToValueAtTime: step },
          connect: (node: unknown) => node,
        };
      },
      createOscillator() {
        const tone: FakeTone = {
          frequency: 0,
          startedAt: undefined,
          stoppedAt: undefined,
          gain: [],
        };
        tones.push(tone);
        return {
          type: "sine",
          frequency: {
            set value(hz: number) {
              tone.frequency = hz;
            },
          },
          connect(node: { steps?: [number, number][] }) {
            tone.gain = node.steps ?? [];
            return node;
          },
          start: (at = clock.now) => void (tone.startedAt = at),
          stop: (at = clock.now) => void (tone.stoppedAt = at),
        };
      },
      decodeAudioData: (bytes: ArrayBuffer) => {
        const address = new TextDecoder().decode(bytes);
        return Promise.resolve({ address, duration: options.durations?.[address] ?? 1 });
      },
      createBufferSource() {
        const source: FakeSource & { buffer?: { address: string } } = {
          address: undefined,
          startedAt: undefined,
          stopped: false,
          onended: null,
          connect: (node: unknown) => node,
          start(at = clock.now) {
            source.address = source.buffer?.address;
            source.startedAt = at;
          },
          stop() {
            source.stopped = true;
          },
          end() {
            source.onended?.();
          },
        } as FakeSource & { buffer?: { address: string }; connect(node: unknown): unknown };
        sources.push(source);
        return source;
      },
      createMediaStreamSource: () => ({ connect: (node: unknown) => node }),
      createScriptProcessor(frames: number) {
        const node = {
          onaudioprocess: null as ((event: unknown) => void) | null,
          connect: (target: unknown) => target,
        };
        processors.push({
          feed(block) {
            if (context.closed) {
              return;
            }
            node.onaudioprocess?.({
              inputBuffer: { getChannelData: () => block },
              outputBuffer: { getChannelData: () => new Float32Array(frames) },
            });
          },
        });
        return node;
      },
    };
    contexts.push(context);
    return context as unknown as AudioContext;
  }

  const restore = setAudioPlatform({
    createContext: () => (options.noContext ? undefined : createContext()),
    createElement: () => {
      throw new Error("no audio elements in these tests");
    },
    fetch: (address) => {
      fetched.push(address);
      const missing = options.missing?.includes(address) ?? false;
      const bytes = new TextEncoder().encode(address).buffer;
      const response = { ok: !missing, status: missing ? 404 : 200, arrayBuffer: () => bytes };
      return Promise.resolve(response as unknown as Response);
    },
    openMicrophone: () => {
      microphoneAsks += 1;
      if (options.microphoneFails) {
        const { microphoneFails: failure } = options;
        return Promise.reject(
          typeof failure === "string" ? new DOMException("refused", failure) : failure,
        );
      }
      microphonesOpen += 1;
      const track = {
        stop: () => void (microphonesOpen -= 1),
        addEventListener: () => undefined,
      };
      return Promise.resolve({
        getTracks: () => [track],
        getAudioTracks: () => [track],
      } as unknown as MediaStream);
    },
    isVisible: () => true,
  });
  forgetAudioOutput();
  onTestFinished(() => {
    restore();
    forgetAudioOutput();
  });

  /** The sounds that have started, oldest first. */
  const started = () => sources.filter((source) => source.startedAt !== undefined);
  return {
    clock,
    sources,
    started,
    tones,
    fetched,
    processors,
    contexts,
    microphonesOpen: () => microphonesOpen,
    microphoneAsks: () => microphoneAsks,
  };
}
