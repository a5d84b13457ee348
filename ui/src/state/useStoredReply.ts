import { useRef, type DependencyList } from "react";
import { useFollowing } from "./following";
import { usePendingSaves } from "./pendingSaves";
import { useReply, type Loading } from "./useReply";

/** Names whose sessions the requests reach: the user's own, or those of the driver they follow. */
export function useStoreOwner(): string {
  return useFollowing(({ following, driverName }) => (following ? `driver:${driverName}` : "own"));
}

/**
 * `useReply` for what comes from the session store. It asks again after every completed save of a
 * session or a lap (and, for what shows a race's events and standings, of those too), and starts
 * afresh when the store becomes somebody else's.
 */
export function useStoredReply<Data>(
  load: () => Promise<Data>,
  inputs: DependencyList = [],
  { race = false }: { race?: boolean } = {},
): Loading<Data> {
  // Both only grow, so their sum changes whenever either does.
  const revision = usePendingSaves((saves) => saves.revision + (race ? saves.raceRevision : 0));
  return useReply(load, [useStoreOwner(), ...inputs], revision);
}

/**
 * The latest answer, kept while a newer request of the same store owner is on its way or has
 * failed, so that a view does not blank out and start afresh whenever its list is asked again.
 */
export function useLastStoredAnswer<Data>(data: Data | undefined): Data | undefined {
  const owner = useStoreOwner();
  const last = useRef<{ owner: string; data: Data }>(undefined);
  if (data !== undefined) {
    last.current = { owner, data };
  }
  return data ?? (last.current?.owner === owner ? last.current.data : undefined);
}
