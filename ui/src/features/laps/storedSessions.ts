/** The stored sessions that the lap pickers offer, asked for a page at a time. */
import { tryRequest } from "@/bridge/bridge";
import type { SessionFilters, StoredSession } from "@/bridge/methods/sessions";
import { useStoredReply } from "@/state/useStoredReply";

/** The newest sessions, or the newest that match a search: a history may hold thousands. */
export const OFFERED_SESSIONS = 50;

/** The most rows that the store gives in one page. */
const PAGE_LIMIT = 100;

/** How far back the pickers look: as far as the library sync of a followed driver does. */
const SCANNED_SESSIONS = 1000;

/**
 * The newest `wanted` sessions with laps that match `filters`, read a page at a time from the
 * newest until enough are found, the history ends or the newest 1,000 sessions have been read:
 * a driver may start many sessions and drive none. The first page is of `wanted` rows, which is
 * all it takes when every session has laps. A page that cannot be read ends the search with what
 * was found before it, so a store that cannot be read gives none.
 */
export async function sessionsWithLaps(
  filters: SessionFilters = {},
  wanted = OFFERED_SESSIONS,
): Promise<StoredSession[]> {
  // Keyed by id: a session stored between two pages moves the rows down, and one comes twice.
  const found = new Map<string, StoredSession>();
  for (let offset = 0; found.size < wanted && offset < SCANNED_SESSIONS;) {
    const limit = Math.min(
      offset === 0 ? wanted : PAGE_LIMIT,
      PAGE_LIMIT,
      SCANNED_SESSIONS - offset,
    );
    const page = await tryRequest("query_sessions", { filters, offset, limit, sort: "newest" });
    const items = page?.items ?? [];
    for (const session of items) {
      if (session.laps > 0 && found.size < wanted) {
        found.set(session.id, session);
      }
    }
    if (items.length < limit) {
      break;
    }
    offset += limit;
  }
  return [...found.values()];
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
