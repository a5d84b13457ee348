import { audioPlatform } from "@/platform/audio";

let context: AudioContext | undefined;

/**
 * The one audio output of the page, shared by the voice and the alert beeps: made on first use, made
 * again after it closed, and woken when suspended. Undefined where there is no audio.
 */
export function audioOutput(): AudioContext | undefined {
  if (!context || context.state === "closed") {
    context = audioPlatform().createContext();
  }
  if (context?.state === "suspended") {
    context.resume().catch(() => undefined);
  }
  return context;
}

/** Forgets the shared context, for tests that change the platform. */
export function forgetAudioOutput(): void {
  context = undefined;
}

/** Resumes the shared context after the webview suspended it, as a gesture allows. */
export function wakeAudioOutput(): void {
  if (context?.state === "suspended") {
    context.resume().catch(() => undefined);
  }
}
