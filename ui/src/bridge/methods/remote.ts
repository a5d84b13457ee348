import type { GameId } from "@/telemetry/games";
import type { ImportedSession } from "../native.generated";

/** One engineer connected to this driver. `path` is "direct", "relay", or another while connecting. */
export interface RemoteEngineer {
  id: number;
  name: string;
  path: string;
}

/** `relay`: whether this run has a relay to fall back on; older shells leave it out. */
export type RemoteStatus = { relay?: boolean } & (
  | { role: "off" }
  | { role: "sharing"; code: string; engineers: RemoteEngineer[] }
  | {
      role: "engineer";
      state: "connecting" | "connected" | "reconnecting";
      driver: string | null;
      error?: string | null;
      path?: string | null;
    }
);

export type MessageKind = "box" | "push" | "fuel" | "tyres" | "info";

/** Names the followed driver's library, for copies of its sessions. */
export interface SyncSource {
  id: string;
  generation: string;
}

declare module "../methods" {
  interface Methods {
    remote_status(): RemoteStatus;
    remote_share_start(params: { name: string }): string;
    remote_share_stop(): null;
    remote_connect(params: { code: string; name: string }): string;
    remote_disconnect(): null;
    remote_driver_state(params: { game: GameId; screen: number }): null;
    remote_message(params: { text: string; kind: MessageKind }): null;
    remote_screen(params: { screen: number }): null;
    remote_sync_source(): SyncSource | null;
    copy_synced_session(params: {
      sourceId: string;
      generation: string;
      json: string;
    }): ImportedSession;
  }
}

declare module "../events" {
  interface Events {
    remote: RemoteStatus;
    driverState: { game: string | null; screen: number | null };
    engineerScreen: { screen: number };
    remoteDocument: { game: unknown };
  }
}
