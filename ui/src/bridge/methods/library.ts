/** The session library: changing, sharing and removing stored sessions and their named laps. */
import type { GameId } from "@/telemetry/games";
import type {
  ImportedSession,
  SavedReference,
  StorageInfo,
  StoredSession,
} from "../native.generated";
import type { SessionType } from "./sessions";

export type { ImportedSession, SavedReference as NamedReference } from "../native.generated";

/**
 * Written here rather than generated: the native reader takes a null member as one left out, so
 * its declaration would allow a null that the page never sends and its fakes would have to apply.
 */
export interface SessionPatch {
  title?: string;
  notes?: string;
  excludedFromStats?: boolean;
  favorite?: boolean;
  contextSessionId?: string;
  gameId?: GameId;
  carName?: string;
  trackName?: string;
  sessionType?: SessionType;
}

export interface ExportedLaps {
  name: string;
  content?: string;
  base64?: string;
}

export interface LapExportRequest {
  sessionId: string;
  format: "csv" | "motec";
  lapId?: string;
  lap?: number;
  timeMs?: number;
}

declare module "../methods" {
  interface Methods {
    storage_info(): StorageInfo;
    update_session_metadata(params: { sessionId: string; patch: SessionPatch }): StoredSession;
    delete_session(params: { id: string }): null;
    export_laps(params: LapExportRequest): ExportedLaps;
    /** The text of a session file. */
    export_session(params: { sessionId: string; driver: string }): string;
    import_session(params: { json: string }): ImportedSession;
    copy_session(params: { json: string }): ImportedSession;
    reference_laps(params: {
      filter: { gameId: string; carKey: string; trackKey: string };
    }): SavedReference[];
    save_reference_lap(params: { sessionId: string; lapId: string; name: string }): SavedReference;
    rename_reference_lap(params: { id: string; name: string }): SavedReference;
    delete_reference_lap(params: { id: string }): null;
  }
}
