// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import type { EngineerCallout } from "@/bridge/events";
import { dispatchEvent } from "@/bridge/events";
import { fakeAudio } from "@/platform/testing/fakeAudio";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { setSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { isPlaying, startVoicePlayback } from "./playback";

const callout = (id: string, tier: EngineerCallout["tier"] = "important"): EngineerCallout => ({
  id,
  tier,
});

function hear(event: EngineerCallout): void {
  dispatchEvent({ t: "engineer", d: event });
}

/** Lets the fetches and decodes of the fake resolve. */
async function settle(): Promise<void> {
  for (let i = 0; i < 30; ++i) {
    await Promise.resolve();
  }
}

function setVoice(voice: Partial<typeof DEFAULT_SETTINGS.voice>, engineerEnabled = true): void {
  setSettings({
    engine: { ...DEFAULT_SETTINGS.engine, engineerEnabled },
    voice: {
      ...DEFAULT_SETTINGS.voice,
      lang: "en",
      max: { enabled: true, comments: true },
      ...voice,
    },
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  setVoice({});
  onTestFinished(startVoicePlayback());
});

afterEach(() => {
  vi.useRealTimers();
  setSettings({ engine: DEFAULT_SETTINGS.engine, voice: DEFAULT_SETTINGS.voice });
  useFollowing.setState({ following: false });
});

describe("the queue", () => {
  it("plays only the newest of the call-outs that came during one", async () => {
    const audio = fakeAudio();
    hear(callout("volta_01"));
    await settle();
    hear(callout("volta_03", "info"));
    hear(callout("pneu_01", "info"));
    hear(callout("volta_12", "important"));
    audio.started()[0]!.end();
    await settle();
    audio.started()[1]!.end();
    await settle();
    expect(audio.started().map((source) => source.address)).toEqual([
      "/voice/en/volta_01.mp3",
      "/voice/en/volta_12.mp3",
    ]);
    expect(isPlaying()).toBe(false);
  });

  it.each([
    ["a critical call-out cuts an important one", "important", "critical", true],
    ["an important call-out waits for a critical one", "critical", "important", false],
    ["a critical call-out waits for a critical one", "critical", "critical", false],
  ] as const)("%s", async (_, first, second, cuts) => {
    const audio = fakeAudio();
    hear(callout("posicao_01", first));
    await settle();
    hear(callout("bandeira_01", second));
    await settle();
    const [playing, next] = audio.started();
    expect(playing!.stopped).toBe(cuts);
    expect(next?.address).toBe(cuts ? "/voice/en/bandeira_01.mp3" : undefined);
  });

  it("takes the clips of another language from the pt-BR folder", async () => {
    const audio = fakeAudio();
    // A settings file from elsewhere may name a language that has no clips.
    setVoice({ lang: "es" as "en" });
    hear(callout("volta_01"));
    hear({ id: "max", tier: "important", clips: ["f_last_lap", "lt83", "ltd5"] });
    await settle();
    audio.started()[0]!.end();
    await settle();
    expect(audio.fetched).toContain("/voice/pt-BR/volta_01.mp3");
    expect(audio.fetched).toContain("/voice/pt-BR/max/lt83.mp3");
  });
});

describe("what is wanted", () => {
  it.each([
    ["the engineer is off", { engineerEnabled: false }],
    ["the voice is heard in Discord", { output: "discord" as const }],
    ["this window follows a driver", { following: true }],
  ])("a call-out stops what plays when %s", async (_, change) => {
    const audio = fakeAudio();
    hear(callout("volta_01"));
    await settle();
    hear(callout("volta_03"));
    setVoice(
      { output: "output" in change ? change.output : "app" },
      !("engineerEnabled" in change),
    );
    useFollowing.setState({ following: "following" in change });
    hear(callout("pneu_01"));
    await settle();
    expect(audio.started()).toHaveLength(1);
    expect(audio.started()[0]!.stopped).toBe(true);
    expect(isPlaying()).toBe(false);
  });

  it("plays Max's answers with the engineer off, and leaves a call-out alone for an unwanted answer", async () => {
    const audio = fakeAudio();
    setVoice({}, false);
    hear({ id: "max", tier: "critical", clips: ["f_box_now"] });
    await settle();
    expect(audio.started().map((source) => source.address)).toContain(
      "/voice/en/max/f_box_now.mp3",
    );
    audio.started().forEach((source) => source.end());
    setVoice({ max: { enabled: false, comments: true } });
    hear(callout("volta_01"));
    await settle();
    hear({ id: "max", tier: "important", clips: ["f_quiet"] });
    await settle();
    expect(audio.started().at(-1)!.stopped).toBe(false);
    expect(audio.fetched).not.toContain("/voice/en/max/f_quiet.mp3");
  });
});

describe("answers", () => {
  it("frames the clips with the radio sounds and pauses only between spoken clips", async () => {
    const audio = fakeAudio({ durations: { "/voice/radio/bip_in.mp3": 0.16 } });
    audio.clock.now = 10;
    hear({ id: "max", tier: "important", clips: ["f_last_lap", "lt83", "ltd5"] });
    await settle();
    const played = audio.started().map(({ address, startedAt }) => [address, startedAt]);
    expect(played).toEqual([
      ["/voice/radio/bip_in.mp3", 10.03],
      ["/voice/en/max/f_last_lap.mp3", 10.19],
      ["/voice/en/max/lt83.mp3", expect.closeTo(11.31)],
      ["/voice/en/max/ltd5.mp3", expect.closeTo(12.43)],
      ["/voice/radio/bip_out.mp3", expect.closeTo(13.43)],
    ]);
  });

  it("plays the opening sound alone for radio:open", async () => {
    const audio = fakeAudio();
    hear({ id: "max", tier: "info", clips: ["radio:open"] });
    await settle();
    expect(audio.started().map((source) => source.address)).toEqual(["/voice/radio/bip_in.mp3"]);
  });

  it("plays nothing when every clip is missing, and lets the waiting call-out go at once", async () => {
    const missing = ["/voice/en/max/f_no_data.mp3", "/voice/en/max/f_names.mp3"];
    const audio = fakeAudio({ missing });
    hear({ id: "max", tier: "important", clips: ["f_no_data", "f_names"] });
    hear(callout("volta_01"));
    await settle();
    expect(audio.started().map((source) => source.address)).toEqual(["/voice/en/volta_01.mp3"]);
  });
});

describe("watchdogs", () => {
  it("ends a clip 3 s after its known length and then plays the waiting one", async () => {
    const audio = fakeAudio({ durations: { "/voice/en/volta_01.mp3": 2 } });
    hear(callout("volta_01"));
    await settle();
    hear(callout("volta_02"));
    vi.advanceTimersByTime(4_999);
    await settle();
    expect(audio.started()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    await settle();
    expect(audio.started().map((source) => source.address)).toEqual([
      "/voice/en/volta_01.mp3",
      "/voice/en/volta_02.mp3",
    ]);
  });

  it("without an audio context, moves past a clip that never ends and never plays one twice", async () => {
    fakeAudio({ noContext: true });
    const elements: { address: string; paused: boolean; onended: (() => void) | null }[] = [];
    const { setAudioPlatform, audioPlatform } = await import("@/platform/audio");
    onTestFinished(
      setAudioPlatform({
        ...audioPlatform(),
        createElement: (address) => {
          const element = { address, paused: false, onended: null as (() => void) | null };
          elements.push(element);
          return {
            volume: 1,
            onerror: null,
            set onended(end: (() => void) | null) {
              element.onended = end;
            },
            pause: () => void (element.paused = true),
            play: () => Promise.resolve(),
          } as unknown as HTMLAudioElement;
        },
      }),
    );
    hear({ id: "max", tier: "important", clips: ["f_last_lap"] });
    await settle();
    expect(elements.map((element) => element.address)).toEqual(["/voice/radio/bip_in.mp3"]);
    vi.advanceTimersByTime(15_000);
    await settle();
    const [stuck, spoken] = elements;
    expect(stuck?.paused).toBe(true);
    expect(spoken?.address).toBe("/voice/en/max/f_last_lap.mp3");
    // The stuck sound wakes up and ends after all: the answer does not start over from there.
    stuck?.onended?.();
    spoken?.onended?.();
    elements.at(-1)?.onended?.();
    await settle();
    expect(elements.map((element) => element.address)).toEqual([
      "/voice/radio/bip_in.mp3",
      "/voice/en/max/f_last_lap.mp3",
      "/voice/radio/bip_out.mp3",
    ]);
    expect(isPlaying()).toBe(false);
  });

  it("ends a clip that never loads after 15 s", async () => {
    const audio = fakeAudio();
    audio.fetched.length = 0;
    const never = new Promise<Response>(() => undefined);
    const { setAudioPlatform, audioPlatform } = await import("@/platform/audio");
    onTestFinished(setAudioPlatform({ ...audioPlatform(), fetch: () => never }));
    hear(callout("volta_05"));
    await settle();
    vi.advanceTimersByTime(14_999);
    expect(isPlaying()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(isPlaying()).toBe(false);
  });
});
