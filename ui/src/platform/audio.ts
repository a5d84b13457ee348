/**
 * The webview's sound: audio contexts, audio elements, clip downloads and the microphone. Playback
 * and capture reach them only through here, so that tests hand in a fake and run without a sound
 * device.
 */
export interface AudioPlatform {
  /** A new audio context; undefined where the webview has none. */
  createContext(): AudioContext | undefined;
  /** A new audio element for a file; the fallback where there is no audio context. */
  createElement(address: string): HTMLAudioElement;
  fetch(address: string): Promise<Response>;
  openMicrophone(constraints: MediaStreamConstraints): Promise<MediaStream>;
  isVisible(): boolean;
}

const webview: AudioPlatform = {
  createContext: () => (typeof AudioContext === "undefined" ? undefined : new AudioContext()),
  createElement: (address) => new Audio(address),
  fetch: (address) => fetch(address),
  openMicrophone: (constraints) => {
    if (!navigator.mediaDevices?.getUserMedia) {
      return Promise.reject(new DOMException("no microphone", "NotFoundError"));
    }
    return navigator.mediaDevices.getUserMedia(constraints);
  },
  isVisible: () => document.visibilityState === "visible",
};

let current: AudioPlatform = webview;

export function audioPlatform(): AudioPlatform {
  return current;
}

/** Replaces the platform's sound, for tests; returns the function that puts it back. */
export function setAudioPlatform(platform: AudioPlatform): () => void {
  const before = current;
  current = platform;
  return () => void (current = before);
}
