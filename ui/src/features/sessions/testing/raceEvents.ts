import type { SessionEvent, SessionEventKind } from "@/bridge/methods/report";

/** A stored race event as the native side writes it, with every member it leaves empty null. */
export function raceEvent(
  kind: SessionEventKind,
  fields: Partial<SessionEvent> & Pick<SessionEvent, "id" | "atMs">,
): SessionEvent {
  return {
    kind,
    lap: null,
    lapId: null,
    position: null,
    durationMs: null,
    stationaryMs: null,
    complete: false,
    ...fields,
  };
}
