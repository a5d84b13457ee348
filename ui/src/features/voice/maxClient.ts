/**
 * Max in the main window: his configuration kept in step with the settings, the speech model's
 * download watched, and, while he is on and heard in the app, the microphone cut into utterances
 * that go to the native side for recognition. His answers come back as `engineer` events.
 */
import { create } from "zustand";
import { errorText } from "@/base/errors";
import { currentBridge, request, tryRequest } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import type { MaxModelStatus } from "@/bridge/methods/voice";
import { createMicrophone } from "@/audio/microphone";
import { isPlaying } from "@/audio/playback";
import { pcmBase64, toRecognitionRate, UtteranceDetector } from "@/audio/utterance";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";

const POLL_AFTER_MS = 700;

export interface MaxState {
  model: MaxModelStatus["model"] | "unavailable";
  got: number;
  total: number;
  /** The download's error, or the name of the microphone's failure ("NotAllowedError", ...). */
  error: string | null;
  listening: boolean;
  heard: string | null;
  hearError: string | null;
  /** The microphone's level, 0 to 1. */
  level: number;
}

const INITIAL: MaxState = {
  model: "missing",
  got: 0,
  total: 0,
  error: null,
  listening: false,
  heard: null,
  hearError: null,
  level: 0,
};

export const useMax = create<MaxState>(() => INITIAL);

let poll: ReturnType<typeof setTimeout> | undefined;

function takeStatus(status: MaxModelStatus | undefined): void {
  if (!status) {
    return;
  }
  const { model, got, total, error } = status;
  useMax.setState({ model, got, total, error });
  if (model === "downloading" && !poll) {
    poll = setTimeout(() => {
      poll = undefined;
      void tryRequest("max_status").then(takeStatus);
    }, POLL_AFTER_MS);
  }
}

/** Starts the model's download when it is missing, and follows it: the settings page's retry. */
export async function prepare(): Promise<void> {
  takeStatus(await tryRequest("max_prepare"));
}

function applySettings(): void {
  if (!currentBridge().native) {
    useMax.setState({ model: "unavailable" });
    return;
  }
  const { voice } = useSettings.getState();
  void tryRequest("max_config", {
    enabled: voice.max.enabled,
    lang: voice.lang,
    comments: voice.max.comments,
    discord: voice.output === "discord",
  });
  if (voice.max.enabled) {
    void prepare();
  }
}

function listeningWanted(): boolean {
  const { voice } = useSettings.getState();
  return (
    voice.max.enabled &&
    voice.output === "app" &&
    useMax.getState().model === "ready" &&
    currentBridge().native &&
    !useFollowing.getState().following
  );
}

/** One recognition at a time; of the utterances that end meanwhile the newest waits. */
function createSender() {
  let busy = false;
  let waiting: Int16Array | undefined;
  const send = (samples: Int16Array): void => {
    if (busy) {
      waiting = samples;
      return;
    }
    busy = true;
    request("max_audio", { pcm: pcmBase64(samples) })
      .then(
        ({ text }) =>
          useMax.setState(text ? { heard: text, hearError: null } : { hearError: null }),
        (error: unknown) => {
          log("warn", `max: could not understand the audio: ${errorText(error)}`);
          useMax.setState({ hearError: errorText(error) });
        },
      )
      .finally(() => {
        busy = false;
        const next = waiting;
        waiting = undefined;
        if (next) {
          send(next);
        }
      });
  };
  return send;
}

/** Starts Max in the main window; returns the function that stops him. */
export function startMaxClient(): () => void {
  const detector = new UtteranceDetector();
  const send = createSender();
  const microphone = createMicrophone({
    wanted: listeningWanted,
    block(samples, rate) {
      // Max must not hear the app's own voice.
      if (isPlaying()) {
        detector.reset();
        return;
      }
      const utterance = detector.feed(samples, rate);
      if (utterance) {
        send(toRecognitionRate(utterance, rate));
      }
    },
    level: (level) => useMax.setState({ level }),
    changed: (listening, error) =>
      useMax.setState(
        listening
          ? { listening, error: null }
          : error === undefined
            ? { listening, level: 0 }
            : { listening, level: 0, error },
      ),
  });
  const follow = () => {
    if (listeningWanted()) {
      void microphone.start();
    } else {
      microphone.stop();
    }
  };
  applySettings();
  follow();
  const stops = [
    useSettings.subscribe((now, before) => {
      if (now.voice !== before.voice) {
        applySettings();
        follow();
      }
    }),
    useMax.subscribe((now, before) => now.model !== before.model && follow()),
    useFollowing.subscribe((now, before) => now.following !== before.following && follow()),
  ];
  return () => {
    stops.forEach((stop) => stop());
    microphone.stop();
    clearTimeout(poll);
    poll = undefined;
  };
}
