/** The stored sessions that the lap pickers offer, asked for a page at a time. */
import { tryRequest } from "@/bridge/bridge";
import type { SessionFilters, StoredSession } from "@/bridge/methods/sessions";
import { useStoredReply } from "@/state/useStoredReply";

/** The newest sessions, or the newest that match a search: a history may hold thousands. */
export const OFFERED_SESSIONS = 50;

/** The newest sessions with laps among the first page that matches; none when it cannot be read. */
export async function sessionsWithLaps(filters: SessionFilters = {}): Promise<StoredSession[]> {
  const page = await tryRequest("query_sessions", {
    filters,
    offset: 0,
    limit: OFFERED_SESSIONS,
    sort: "newest",
  });
  return (page?.items ?? []).filter((session) => session.laps > 0);
}

/**
 * A session's row: from `listed` when it is there, else asked for alone. Null once the store has
 * said that it holds no such session; undefined while that is not known.
 */
export function useStoredSession(
  sessionId: string | null | undefined,
  listed: readonly StoredSession[],
): StoredSession | null | undefined {
  const known = sessionId ? listed.find((session) => session.id === sessionId) : undefined;
  const asked = sessionId && !known ? sessionId : undefined;
  const reply = useStoredReply(
    async () => (asked ? await tryRequest("session_metadata", { sessionId: asked }) : undefined),
    [asked],
  );
  if (known || !asked) {
    return known;
  }
  return reply.loading && !reply.data ? undefined : (reply.data ?? null);
}
