/** A session that a team member shared with the team, as the online service lists it. */
import { isRecord } from "@/base/json";

export interface SharedLap {
  lapId: string;
  number: number;
  timeMs: number;
}

export interface SharedSession {
  id: number;
  driver: string;
  driverId: number;
  summary: { trackName: string; carName: string; startedMs: number; laps: SharedLap[] };
}

export const isSharedSession = (item: unknown): item is SharedSession =>
  isRecord(item) && typeof item.id === "number" && isRecord(item.summary);

/** Its laps; none when there is no session or the service listed none. */
export function lapsOf(session: SharedSession | undefined): SharedLap[] {
  return Array.isArray(session?.summary.laps) ? session.summary.laps : [];
}
