import type { StoredSession } from "@/bridge/methods/sessions";
import { useLastStoredAnswer, useStoredReply } from "@/state/useStoredReply";
import { sessionsWithLaps } from "../laps/storedSessions";

/**
 * The newest stored sessions that have laps; asked again when a session or a lap is stored, the
 * rows before staying meanwhile, so that the open tab is not rebuilt at every lap driven.
 */
export function useSessionRows(): { rows: StoredSession[] | undefined } {
  const reply = useStoredReply(() => sessionsWithLaps(), []);
  return { rows: useLastStoredAnswer(reply.data) };
}
