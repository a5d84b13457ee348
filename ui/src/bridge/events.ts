import type { GameId } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import type {
  CarStanding,
  EngineStatus,
  SessionSnapshot,
  TelemetryFrame,
  TrackListItem,
} from "@/telemetry/records";
import type { EngineerCallout } from "./native.generated";
import type { Notice } from "./notice";

export type { EngineerCallout } from "./native.generated";

/** What the native side pushes, by type. The files in `methods/` add the events of their area. */
export interface Events {
  frame: TelemetryFrame;
  status: EngineStatus;
  session: SessionSnapshot;
  meta: Record<string, string>;
  tracks: TrackListItem[];
  standings: CarStanding[];
  notice: Notice;
  engineer: EngineerCallout;
  /** Another window saved something. A page never hears of its own saves. */
  synced: { what: "settings" | "document"; game?: GameId | null; origin: string };
  flush: { requestId: number; pane?: boolean };
}

export type PushedEvent = { [Type in keyof Events]: { t: Type; d: Events[Type] } }[keyof Events];

/** Names this page in its saves, so that it can tell them from another window's. */
export const ORIGIN_ID = Math.random().toString(36).slice(2, 10);

const listeners = new Map<string, Set<(data: never) => void>>();

/** Returns the function that removes the listener. */
export function onEvent<Type extends keyof Events>(
  type: Type,
  listener: (data: Events[Type]) => void,
): () => void {
  const ofType = listeners.get(type) ?? new Set();
  listeners.set(type, ofType.add(listener));
  return () => void ofType.delete(listener);
}

export function dispatchEvent(event: PushedEvent): void {
  if (event.t === "synced" && (!event.d || event.d.origin === ORIGIN_ID)) {
    return;
  }
  listeners.get(event.t)?.forEach((listener) => listener(event.d as never));
}

onEvent("frame", (frame) => live.applyFrame(frame));
onEvent("status", (status) => live.setStatus(status));
onEvent("session", (session) => live.setSession(session));
onEvent("meta", (meta) => live.setMeta(meta));
onEvent("tracks", (tracks) => live.setTracks(tracks));
onEvent("standings", (standings) => live.setStandings(standings));
