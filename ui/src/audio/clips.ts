/** Plays the engineer's recorded lines, one at a time. */

let playing: HTMLAudioElement | undefined;

/** "pt-BR/volta_03" is played from "/voice/pt-BR/volta_03.mp3". */
export function clipAddress(name: string): string {
  return `/voice/${name}.mp3`;
}

/** Stops the line being played, if any. */
export function stopClip(): void {
  playing?.pause();
  playing = undefined;
}

/** Resolves when the line has started; `volume` from 0 to 1. */
export async function playClip(name: string, volume: number): Promise<void> {
  stopClip();
  const audio = new Audio(clipAddress(name));
  audio.volume = Math.min(1, Math.max(0, volume));
  playing = audio;
  await audio.play();
}
