import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { type CorvaneWindow, expect, test } from "./fixture";
import { hasSoundServer, NullSink } from "./nullSink";

const devtools = fileURLToPath(new URL("../../build/bin/corvane-devtools", import.meta.url));

/** Records, in `window.startedSounds`, the clip of every sound that the page starts. */
const RECORD_SOUNDS = `
  const names = new WeakMap();
  window.startedSounds = [];
  const fetchClip = window.fetch;
  let lastClip = "";
  window.fetch = (input, init) => ((lastClip = String(input)), fetchClip(input, init));
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (bytes) {
    const clip = lastClip;
    return decode.call(this, bytes).then((buffer) => (names.set(buffer, clip), buffer));
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    startedSounds.push(this.buffer ? names.get(this.buffer) ?? "?" : "none");
    return start.apply(this, args);
  };`;

/** Where the machine has a sound server, the window plays into one of its desktop's own. */
async function useTheDesktopsSoundServer(corvane: CorvaneWindow): Promise<void> {
  if (hasSoundServer()) {
    await NullSink.open(corvane.desktop, corvane.home);
  }
}

test("the window speaks a call-out of the F1 demo from its own clips", async ({ corvane }) => {
  await useTheDesktopsSoundServer(corvane);
  await corvane.prepare({ engine: { engineerEnabled: true }, voice: { lang: "pt-BR" } }).launch();
  const decoded = await corvane.evaluate(`
    const context = new AudioContext();
    const durations = [];
    for (const clip of ["/voice/pt-BR/volta_01.mp3", "/voice/en/max/lt83.mp3", "/voice/radio/bip_in.mp3"]) {
      const reply = await fetch(clip);
      durations.push([reply.status, reply.headers.get("content-type"),
                      (await context.decodeAudioData(await reply.arrayBuffer())).duration > 0.1]);
    }
    await context.close();
    return durations;`);
  expect(decoded).toEqual(Array(3).fill([200, "audio/mpeg", true]));

  await corvane.evaluate(RECORD_SOUNDS);
  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "f1" } });
  await expect
    .poll(() => corvane.evaluate<string[]>("return startedSounds"), { timeout: 20_000 })
    .toContainEqual(expect.stringMatching(/^\/voice\/pt-BR\/(saida_02|geral_03)\.mp3$/));
  expect(corvane.log()).not.toMatch(/voice: .* could not be played/);
});

/** Loudness, as a fraction of full scale: below the first is silence, above the second a voice. */
const SILENCE = 0.001;
const VOICE = 0.02;

test("a call-out of the F1 demo is heard on the window's sound output", async ({ corvane }) => {
  test.skip(
    !hasSoundServer(),
    "pulseaudio, pactl or parec is missing: the window's sound is not checked",
  );
  const sink = await NullSink.open(corvane.desktop, corvane.home);
  await corvane.prepare({ engine: { engineerEnabled: true }, voice: { lang: "pt-BR" } }).launch();
  await corvane.evaluate(RECORD_SOUNDS);
  const recording = sink.record();
  await expect.poll(() => recording.seconds, { timeout: 20_000 }).toBeGreaterThan(2);
  const beforeDemo = recording.length;

  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "f1" } });
  await expect
    .poll(() => corvane.evaluate<string[]>("return startedSounds"), { timeout: 20_000 })
    .toContainEqual(expect.stringMatching(/^\/voice\/pt-BR\/\w+\.mp3$/));
  const loudAfterDemo = () => recording.levels(beforeDemo).filter((level) => level > VOICE);
  // A spoken clip, not a click: a few tenths of a second of it.
  await expect.poll(() => loudAfterDemo().length, { timeout: 20_000 }).toBeGreaterThan(3);

  const quiet = Math.max(...recording.levels(0, beforeDemo));
  const loudest = Math.max(...loudAfterDemo());
  test.info().annotations.push({
    type: "levels",
    description: `${quiet.toFixed(4)} before, ${loudest.toFixed(4)} after`,
  });
  expect(quiet).toBeLessThan(SILENCE);
  expect(corvane.log()).not.toMatch(/voice: .* could not be played/);
});

/**
 * Stands a generated sound in for the microphone: a second of tone, then a second and a half of
 * silence, over and over, as a driver asking questions would sound to the level detector.
 */
const FAKE_MICROPHONE = `
  const context = new AudioContext();
  const tone = new OscillatorNode(context, { frequency: 440 });
  const gain = new GainNode(context, { gain: 0 });
  const out = context.createMediaStreamDestination();
  tone.connect(gain).connect(out);
  tone.start();
  for (let at = 0; at < 120; at += 2.5) {
    gain.gain.setValueAtTime(0.3, context.currentTime + at);
    gain.gain.setValueAtTime(0, context.currentTime + at + 1);
  }
  navigator.mediaDevices.getUserMedia = async () => out.stream;`;

// The generated model hears "last lap" in whatever reaches it.
test("Max hears the window's microphone through the real recogniser, and answers", async ({
  corvane,
}) => {
  await useTheDesktopsSoundServer(corvane);
  corvane.prepare({ voice: { lang: "en", max: { enabled: false, comments: false } } });
  const models = join(corvane.dataDir, "models");
  mkdirSync(models, { recursive: true });
  execFileSync(devtools, ["speech-model", "--out", join(models, "ggml-base-q5_1.bin")]);
  await corvane.launch();
  // In one script, so that the page that takes the stand-in is the one that turns Max on.
  await corvane.evaluate(`
    const maxSwitch = () =>
      [...document.querySelectorAll("label")].find((label) => label.textContent.includes("Turn Max on"));
    while (!maxSwitch()) {
      document.querySelector('[data-page="settings"]')?.click();
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    ${FAKE_MICROPHONE}
    maxSwitch().click();
    window.events = [];
    await __CORVANE_SHELL__.subscribe((event) => events.push(event));`);
  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "f1" } });
  const answers = () =>
    corvane.evaluate<string[][]>(
      `return events.filter((event) => event.t === "engineer" && event.d.id === "max")
                    .map((event) => event.d.clips)`,
    );
  // "Max" alone wakes him for a few seconds; the microphone's next utterance is the question.
  await expect
    .poll(
      async () => {
        await corvane.request("engine_command", { cmd: { type: "maxHeard", text: "Max" } });
        return answers();
      },
      { timeout: 40_000, intervals: [2000] },
    )
    .toContainEqual(expect.arrayContaining([expect.stringMatching(/^f_(last_lap|no_lap)$/)]));
  expect(corvane.log()).toContain("max heard: last lap");
});
