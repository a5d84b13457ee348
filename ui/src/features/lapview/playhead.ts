/** Where the lap view on screen is in lap A, for views beside it such as the comparison chart. */
import { create } from "zustand";

export interface Playhead {
  /** Lap A's fraction, or null while no lap view is shown. */
  fraction: number | null;
  seek: ((fraction: number) => void) | null;
}

/** Changes on every frame of the replay: read it with `subscribe`, not in a render. */
export const usePlayhead = create<Playhead>(() => ({ fraction: null, seek: null }));
