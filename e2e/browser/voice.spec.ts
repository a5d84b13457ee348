import { expect, test } from "../fixtures";

/** Records every sound that the page starts through Web Audio, by the clip it was decoded from. */
function recordSounds(): void {
  const names = new WeakMap<AudioBuffer, string>();
  const started: string[] = [];
  Object.assign(window, { startedSounds: started });
  const decode = BaseAudioContext.prototype.decodeAudioData;
  const fetchClip = window.fetch;
  let lastClip = "";
  window.fetch = (input, init) => {
    lastClip = String(input);
    return fetchClip(input, init);
  };
  BaseAudioContext.prototype.decodeAudioData = function (
    this: BaseAudioContext,
    bytes: ArrayBuffer,
  ) {
    const clip = lastClip;
    return decode.call(this, bytes).then((buffer: AudioBuffer) => {
      names.set(buffer, clip);
      return buffer;
    });
  } as typeof decode;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (
    this: AudioBufferSourceNode,
    ...args: Parameters<typeof start>
  ) {
    started.push(this.buffer ? (names.get(this.buffer) ?? "?") : "none");
    return start.apply(this, args);
  };
}

test.describe("the race engineer", () => {
  test.use({ settings: { engine: { engineerEnabled: true }, voice: { lang: "en" } } });

  test("speaks the start of the F1 demo through Web Audio", async ({ corvane, page }) => {
    await page.addInitScript(recordSounds);
    const clips: string[] = [];
    page.on("response", (response) => {
      if (response.url().includes("/voice/") && response.ok()) {
        clips.push(`${new URL(response.url()).pathname} ${response.headers()["content-type"]}`);
      }
    });
    await corvane.open();
    await corvane.request("engine_command", { cmd: { type: "startDemo", game: "f1" } });
    await expect
      .poll(() =>
        page.evaluate(() => (window as unknown as { startedSounds: string[] }).startedSounds),
      )
      .toContainEqual(expect.stringMatching(/^\/voice\/en\/(saida_02|geral_03)\.mp3$/));
    expect(clips).toContainEqual(expect.stringMatching(/^\/voice\/en\/\w+_\d\d\.mp3 audio\/mpeg$/));
  });
});
