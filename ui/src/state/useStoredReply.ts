import type { DependencyList } from "react";
import { useFollowing } from "./following";
import { usePendingSaves } from "./pendingSaves";
import { useReply, type Loading } from "./useReply";

/** Names whose sessions the requests reach: the user's own, or those of the driver they follow. */
export function useStoreOwner(): string {
  return useFollowing(({ following, driverName }) => (following ? `driver:${driverName}` : "own"));
}

/**
 * `useReply` for what comes from the session store. It asks again after every completed save,
 * and starts afresh when the store becomes somebody else's.
 */
export function useStoredReply<Data>(
  load: () => Promise<Data>,
  inputs: DependencyList = [],
): Loading<Data> {
  const revision = usePendingSaves((saves) => saves.revision);
  return useReply(load, [useStoreOwner(), ...inputs], revision);
}
