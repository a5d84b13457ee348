import { tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { useLive } from "@/state/live";
import { useStoredReply } from "@/state/useStoredReply";

/** Stored sessions that have laps; asked again when the live session's lap count changes. */
export function useSessionRows(): { rows: StoredSession[] | undefined } {
  const liveLaps = useLive("session", (session) => session?.laps.length ?? 0);
  const reply = useStoredReply(async () => {
    const sessions = await tryRequest("list_sessions");
    return (sessions ?? []).filter((session) => session.laps > 0);
  }, [liveLaps]);
  return { rows: reply.data };
}
