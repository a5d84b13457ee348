import { create } from "zustand";

/** Whether this Corvane is an engineer's, following a driver. Every window follows the link's role. */
export interface Following {
  following: boolean;
  /** Until the driver's dashboards have arrived, nothing may be saved over them. */
  driverDocLoaded: boolean;
  driverName: string | null;
  /** After leaving a driver, until the user's own dashboards are back in the store. */
  ownDocPending: boolean;
}

export const useFollowing = create<Following>(() => ({
  following: false,
  driverDocLoaded: false,
  driverName: null,
  ownDocPending: false,
}));

export function isFollowing(): boolean {
  return useFollowing.getState().following;
}

/** Whether the dashboards in the store may be written where a save would send them now. */
export function documentWritesBlocked(): boolean {
  const { following, driverDocLoaded, ownDocPending } = useFollowing.getState();
  return ownDocPending || (following && !driverDocLoaded);
}
