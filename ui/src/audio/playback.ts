/**
 * The race engineer's and Max's voice in the main window: one voice at a time, one event waiting
 * (the newest), critical call-outs cutting the others, and watchdogs for a sound that never ends.
 */
import { errorText } from "@/base/errors";
import { onEvent, type EngineerCallout } from "@/bridge/events";
import { log } from "@/bridge/log";
import { audioPlatform } from "@/platform/audio";
import { useSettings } from "@/settings/store";
import { isFollowing } from "@/state/following";
import { audioOutput, wakeAudioOutput } from "./output";

const CLIP_PAUSE_S = 0.12;
const ANSWER_START_S = 0.03;
const CLIP_WATCHDOG_MS = 15_000;
const ANSWER_WATCHDOG_MS = 120_000;
const AFTER_END_MS = 3_000;
const RADIO_IN = "/voice/radio/bip_in.mp3";
const RADIO_OUT = "/voice/radio/bip_out.mp3";
const RADIO_OPEN = "radio:open";

interface Playback {
  tier: EngineerCallout["tier"];
  stop(): void;
  watchdog?: ReturnType<typeof setTimeout>;
}

let current: Playback | undefined;
let waiting: EngineerCallout | undefined;
const sounds = new Map<string, Promise<AudioBuffer>>();

/** The folder of the clips: the setting when it names a language that has clips, else pt-BR. */
export function voiceLanguage(): "en" | "pt-BR" {
  return useSettings.getState().voice.lang === "en" ? "en" : "pt-BR";
}

function volume(): number {
  const { volume } = useSettings.getState().voice;
  return Number.isFinite(volume) ? Math.min(1, Math.max(0, volume)) : 0;
}

/** An answer of Max, as opposed to a call-out or the lone opening sound. */
function isSpokenAnswer(event: EngineerCallout): event is EngineerCallout & { clips: string[] } {
  const clips = event.clips ?? [];
  return clips.length > 0 && !(clips.length === 1 && clips[0] === RADIO_OPEN);
}

export function isPlaying(): boolean {
  return current !== undefined;
}

/** Plays the event now, or keeps it as the one waiting. */
export function enqueue(event: EngineerCallout): void {
  if (!current) {
    play(event);
  } else if (event.tier === "critical" && current.tier !== "critical") {
    stopCurrent();
    play(event);
  } else {
    waiting = event;
  }
}

export function stopAll(): void {
  waiting = undefined;
  stopCurrent();
}

/** The line that the settings page plays to check the sound. */
export function playTest(): void {
  enqueue({ id: "volta_01", tier: "important" });
}

/** What the main window does with each `engineer` event; the notices show its note. */
export function hearEngineer(event: EngineerCallout): void {
  const { engine, voice } = useSettings.getState();
  const answer = (event.clips?.length ?? 0) > 0;
  const wanted =
    (answer ? voice.max.enabled : engine.engineerEnabled) &&
    voice.output === "app" &&
    !isFollowing();
  if (wanted) {
    enqueue(event);
  } else if (!answer) {
    stopAll();
  }
}

/** Starts the main window's voice: the events, and a wake-up of the sound at every gesture. */
export function startVoicePlayback(): () => void {
  const stopListening = onEvent("engineer", hearEngineer);
  const wake = () => wakeAudioOutput();
  window.addEventListener("pointerdown", wake, true);
  window.addEventListener("keydown", wake, true);
  return () => {
    stopListening();
    window.removeEventListener("pointerdown", wake, true);
    window.removeEventListener("keydown", wake, true);
    stopAll();
    sounds.clear();
  };
}

function stopCurrent(): void {
  const playback = current;
  if (playback) {
    clearTimeout(playback.watchdog);
    current = undefined;
    playback.stop();
  }
}

function finish(playback: Playback): void {
  if (current !== playback) {
    return;
  }
  clearTimeout(playback.watchdog);
  current = undefined;
  const next = waiting;
  waiting = undefined;
  if (next) {
    play(next);
  }
}

function watch(playback: Playback, ms: number, what: string): void {
  clearTimeout(playback.watchdog);
  playback.watchdog = setTimeout(() => {
    if (current === playback) {
      log("warn", `voice: ${what} did not end; recovering`);
      playback.stop();
      finish(playback);
    }
  }, ms);
}

function begin(tier: Playback["tier"]): Playback {
  const playback: Playback = { tier, stop: () => undefined };
  current = playback;
  return playback;
}

function play(event: EngineerCallout): void {
  const lang = voiceLanguage();
  if (isSpokenAnswer(event)) {
    const clips = event.clips.map((clip) => `/voice/${lang}/max/${clip}.mp3`);
    playAnswer(begin(event.tier), event.id, [RADIO_IN, ...clips, RADIO_OUT]);
  } else {
    const opening = event.clips?.[0] === RADIO_OPEN;
    playClip(begin(event.tier), event.id, opening ? RADIO_IN : `/voice/${lang}/${event.id}.mp3`);
  }
}

/** Fetched and decoded once per window; a failure is forgotten, so that the next play tries again. */
function loadSound(context: AudioContext, address: string): Promise<AudioBuffer> {
  let sound = sounds.get(address);
  if (!sound) {
    sound = audioPlatform()
      .fetch(address)
      .then((response) => {
        if (!response.ok) {
          throw new Error(String(response.status));
        }
        return response.arrayBuffer();
      })
      .then((bytes) => context.decodeAudioData(bytes));
    sound.catch(() => sounds.delete(address));
    sounds.set(address, sound);
  }
  return sound;
}

function outputAt(context: AudioContext): GainNode {
  const gain = context.createGain();
  gain.gain.value = volume();
  gain.connect(context.destination);
  return gain;
}

function playClip(playback: Playback, id: string, address: string): void {
  const context = audioOutput();
  watch(playback, CLIP_WATCHDOG_MS, `clip ${id}`);
  if (!context) {
    playElement(address, `clip ${id}`, playback, () => finish(playback));
    return;
  }
  loadSound(context, address).then(
    (buffer) => {
      if (current !== playback) {
        return;
      }
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(outputAt(context));
      source.onended = () => finish(playback);
      playback.stop = () => stopSource(source);
      source.start();
      watch(playback, buffer.duration * 1000 + AFTER_END_MS, `clip ${id}`);
    },
    (error: unknown) => {
      if (current === playback) {
        log("warn", `voice: clip ${id} could not be played: ${errorText(error)}`);
        finish(playback);
      }
    },
  );
}

function playAnswer(playback: Playback, id: string, addresses: string[]): void {
  watch(playback, ANSWER_WATCHDOG_MS, `answer ${id}`);
  const context = audioOutput();
  if (!context) {
    playElements(playback, addresses);
    return;
  }
  const loading = addresses.map((address) =>
    loadSound(context, address).then(
      (buffer) => ({ address, buffer }),
      () => undefined,
    ),
  );
  Promise.all(loading)
    .then((loaded) => {
      if (current !== playback) {
        return;
      }
      const found = loaded.filter((sound) => sound !== undefined);
      const spoken = found.filter(({ address }) => address !== RADIO_IN && address !== RADIO_OUT);
      if (spoken.length === 0) {
        finish(playback);
        return;
      }
      const lastSpoken = spoken.at(-1);
      const gain = outputAt(context);
      const start = context.currentTime + ANSWER_START_S;
      let at = start;
      const sources = found.map((sound) => {
        const source = context.createBufferSource();
        source.buffer = sound.buffer;
        source.connect(gain);
        source.start(at);
        at += sound.buffer.duration;
        if (spoken.includes(sound) && sound !== lastSpoken) {
          at += CLIP_PAUSE_S;
        }
        return source;
      });
      const last = sources.at(-1);
      if (last) {
        last.onended = () => finish(playback);
      }
      playback.stop = () => sources.forEach(stopSource);
      watch(playback, (at - start) * 1000 + AFTER_END_MS, `answer ${id}`);
    })
    .catch((error: unknown) => {
      if (current === playback) {
        log("warn", `voice: answer ${id} could not be played: ${errorText(error)}`);
        finish(playback);
      }
    });
}

function stopSource(source: AudioBufferSourceNode): void {
  source.onended = null;
  try {
    source.stop();
  } catch {
    // Never started: nothing sounds.
  }
}

/**
 * The fallback without an audio context. `ended` runs once, on the end, an error or a refusal;
 * the returned function silences the element for good, so that it can end nothing later.
 */
function playElement(
  address: string,
  what: string,
  playback: Playback,
  ended: () => void,
): () => void {
  const audio = audioPlatform().createElement(address);
  audio.volume = volume();
  let done = false;
  const end = () => {
    if (!done) {
      done = true;
      ended();
    }
  };
  const fail = () => {
    log("warn", `voice: ${what} could not be played`);
    end();
  };
  const silence = () => {
    done = true;
    audio.pause();
  };
  playback.stop = silence;
  audio.onended = end;
  audio.onerror = fail;
  audio.play().catch(fail);
  return silence;
}

function playElements(playback: Playback, addresses: string[]): void {
  const next = (index: number) => {
    if (current !== playback) {
      return;
    }
    const address = addresses[index];
    if (address === undefined) {
      finish(playback);
      return;
    }
    const what = `clip ${address}`;
    const silence = playElement(address, what, playback, () => {
      clearTimeout(stuck);
      next(index + 1);
    });
    const stuck = setTimeout(() => {
      if (current === playback) {
        log("warn", `voice: ${what} did not end; recovering`);
        silence();
        next(index + 1);
      }
    }, CLIP_WATCHDOG_MS);
  };
  next(0);
}
