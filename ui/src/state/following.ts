import { create } from "zustand";

/** Whether this Corvane is an engineer's, following a driver. The remote link writes it. */
export interface Following {
  following: boolean;
  /** Until the driver's dashboards have arrived, nothing may be saved over them. */
  driverDocLoaded: boolean;
  driverName: string | null;
}

export const useFollowing = create<Following>(() => ({
  following: false,
  driverDocLoaded: false,
  driverName: null,
}));

export function isFollowing(): boolean {
  return useFollowing.getState().following;
}
