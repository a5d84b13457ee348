let context: AudioContext | undefined;

/** The one audio output of the page, awake and ready; undefined where there is no audio. */
export function audioOutput(): AudioContext | undefined {
  if (typeof AudioContext === "undefined") {
    return undefined;
  }
  if (!context || context.state === "closed") {
    context = new AudioContext();
  }
  if (context.state === "suspended") {
    context.resume().catch(() => undefined);
  }
  return context;
}
