import { tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { useLive } from "@/state/live";
import { useLastStoredAnswer, useStoredReply } from "@/state/useStoredReply";

/**
 * Stored sessions that have laps; asked again when the live session's lap count changes, the
 * rows before staying meanwhile, so that the open tab is not rebuilt at every lap driven.
 */
export function useSessionRows(): { rows: StoredSession[] | undefined } {
  const liveLaps = useLive("session", (session) => session?.laps.length ?? 0);
  const reply = useStoredReply(async () => {
    const sessions = await tryRequest("list_sessions");
    return (sessions ?? []).filter((session) => session.laps > 0);
  }, [liveLaps]);
  return { rows: useLastStoredAnswer(reply.data) };
}
