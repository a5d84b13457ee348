// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { setBridge, currentBridge } from "@/bridge/bridge";
import { dispatchEvent } from "@/bridge/events";
import type { MaxModelStatus } from "@/bridge/methods/voice";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { startVoicePlayback } from "@/audio/playback";
import { fakeAudio } from "@/platform/testing/fakeAudio";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { patchSettings, setSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { startMaxClient, useMax } from "./maxClient";

const READY: MaxModelStatus = { model: "ready", got: 0, total: 0, error: null };
const BLOCK = 2048;

async function settle(): Promise<void> {
  for (let i = 0; i < 30; ++i) {
    await Promise.resolve();
  }
}

function maxOn(output: "app" | "discord" = "app"): void {
  setSettings({
    engine: { ...DEFAULT_SETTINGS.engine, engineerEnabled: true },
    voice: {
      ...DEFAULT_SETTINGS.voice,
      output,
      lang: "en",
      max: { enabled: true, comments: true },
    },
  });
}

/** A native side whose model is ready and whose recogniser hears "max last lap". */
function nativeSide(status: () => MaxModelStatus = () => READY) {
  return fakeNativeSide({
    max_prepare: status,
    max_status: status,
    max_audio: () => ({ text: "max last lap" }),
    ensure_microphone: () => ({ granted: true }),
  });
}

/** Says something for `ms` into every open microphone, then stays quiet for a second. */
function speak(audio: ReturnType<typeof fakeAudio>, ms: number, rate = 48000): void {
  const blocks = (duration: number) => Math.ceil((duration * rate) / 1000 / BLOCK);
  const sound = (i: number) =>
    Float32Array.from({ length: BLOCK }, (_, j) => 0.3 * Math.sin((i * BLOCK + j) / 5));
  const processor = audio.processors.at(-1)!;
  for (let i = 0; i < blocks(300); ++i) {
    processor.feed(new Float32Array(BLOCK));
  }
  for (let i = 0; i < blocks(ms); ++i) {
    processor.feed(sound(i));
  }
  for (let i = 0; i < blocks(1000); ++i) {
    processor.feed(new Float32Array(BLOCK));
  }
}

beforeEach(() => {
  vi.useFakeTimers();
  useMax.setState(useMax.getInitialState());
});

afterEach(() => {
  vi.useRealTimers();
  setSettings({ engine: DEFAULT_SETTINGS.engine, voice: DEFAULT_SETTINGS.voice });
  useFollowing.setState({ following: false });
});

describe("listening", () => {
  it("sends one utterance at 16 kHz, and nothing while a clip plays", async () => {
    const audio = fakeAudio({ sampleRate: 48000 });
    const native = nativeSide();
    maxOn();
    onTestFinished(startVoicePlayback());
    onTestFinished(startMaxClient());
    await settle();
    expect(useMax.getState()).toMatchObject({ model: "ready", listening: true, error: null });

    speak(audio, 1000);
    await settle();
    const sent = native.sent("max_audio");
    expect(sent).toHaveLength(1);
    // Eight blocks of pre-roll (two of them loud), 22 more of speech, 17 of the closing quiet.
    const samples = 47 * BLOCK;
    expect(atob(sent[0]!.pcm)).toHaveLength(2 * Math.floor((samples * 16000) / 48000));
    expect(useMax.getState().heard).toBe("max last lap");

    dispatchEvent({ t: "engineer", d: { id: "volta_01", tier: "important" } });
    await settle();
    speak(audio, 1000);
    await settle();
    expect(native.sent("max_audio")).toHaveLength(1);
  });

  it.each([
    ["the voice is heard in Discord", () => patchSettings("voice", { output: "discord" })],
    ["the window follows a driver", () => useFollowing.setState({ following: true })],
    [
      "Max is turned off",
      () => patchSettings("voice", { max: { enabled: false, comments: true } }),
    ],
  ])("closes the microphone when %s", async (_, change) => {
    const audio = fakeAudio();
    nativeSide();
    maxOn();
    onTestFinished(startMaxClient());
    await settle();
    expect(audio.microphonesOpen()).toBe(1);
    change();
    await settle();
    expect(audio.microphonesOpen()).toBe(0);
    expect(useMax.getState()).toMatchObject({ listening: false, level: 0 });
  });

  it("tries a refused microphone again every 5 s and says why", async () => {
    const audio = fakeAudio({ microphoneFails: "NotAllowedError" });
    nativeSide();
    maxOn();
    onTestFinished(startMaxClient());
    await settle();
    expect(useMax.getState()).toMatchObject({ listening: false, error: "NotAllowedError" });
    expect(audio.microphoneAsks()).toBe(1);
    vi.advanceTimersByTime(4_999);
    await settle();
    expect(audio.microphoneAsks()).toBe(1);
    vi.advanceTimersByTime(1);
    await settle();
    expect(audio.microphoneAsks()).toBe(2);
    expect(useMax.getState().error).toBe("NotAllowedError");
  });

  it("names a failure that is no DOMException, as a window without a microphone gives", async () => {
    const failure = { name: "OverconstrainedError", message: "Invalid constraint" };
    const audio = fakeAudio({ microphoneFails: failure });
    nativeSide();
    maxOn();
    onTestFinished(startMaxClient());
    await settle();
    expect(useMax.getState()).toMatchObject({ listening: false, error: "OverconstrainedError" });
    vi.advanceTimersByTime(1_000);
    await settle();
    expect(audio.microphoneAsks()).toBe(2);
  });
});

describe("the model", () => {
  it("follows a download every 700 ms and opens the microphone once it is ready", async () => {
    const audio = fakeAudio();
    let got = 0;
    const native = nativeSide(() =>
      got >= 3 ? READY : { model: "downloading", got: got++, total: 3, error: null },
    );
    maxOn();
    onTestFinished(startMaxClient());
    await settle();
    expect(useMax.getState()).toMatchObject({ model: "downloading", got: 0, total: 3 });
    for (let i = 0; i < 3; ++i) {
      vi.advanceTimersByTime(700);
      await settle();
    }
    expect(native.sent("max_status")).toHaveLength(3);
    expect(useMax.getState().model).toBe("ready");
    expect(audio.microphonesOpen()).toBe(1);
    expect(native.sent("max_config").at(-1)).toEqual({
      enabled: true,
      lang: "en",
      comments: true,
      discord: false,
    });
  });

  it("is unavailable without the native bridge", () => {
    const before = currentBridge();
    onTestFinished(() => setBridge(before));
    setBridge({ kind: "none", native: false, call: () => Promise.reject(new Error("offline")) });
    maxOn();
    onTestFinished(startMaxClient());
    expect(useMax.getState().model).toBe("unavailable");
  });
});
