import type { GameId } from "@/telemetry/games";
import type { LapSummary, PacketVariant } from "@/telemetry/records";

export interface RestoreReport {
  sessionsAdded: number;
  lapsAdded: number;
  referencesAdded: number;
  eventsAdded: number;
  filesAdded: number;
  skipped: number;
  setupsAdded?: number;
  warnings: string[];
}

export interface PersistenceNotice {
  kind: "persistence";
  sessionId: string;
  lapId: string | null;
  state: "saving" | "saved" | "error";
  /** Writes still queued for the store. */
  pending: number;
  detail: string;
  /**
   * For an error: the queued writes are held in memory only, as the file of pending writes on
   * disk could not take them either. Otherwise they wait on disk and are stored by themselves.
   */
  heldInMemory: boolean;
  /**
   * For "saved": the write held the race's events or its latest standings and nothing else, which
   * only the race's own history shows. Absent from a followed driver's app of an older version.
   */
  raceOnly?: boolean;
}

export type SessionNotice =
  | { kind: "sessionStarted"; sessionId: string; carCode: number }
  | { kind: "lapCompleted"; sessionId: string; lap: LapSummary }
  | { kind: "trackLearned"; trackId: string; name: string }
  | { kind: "trackIdentified"; trackId: string; name: string; probable: boolean }
  | { kind: "referenceUpdated"; lap: number; timeMs: number };

/** Something that happened once, in the engine or in the shell. */
export type Notice =
  | PersistenceNotice
  | { kind: "maintenance"; active: boolean }
  | { kind: "dataRestored"; report?: RestoreReport | null }
  | { kind: "session"; notice: SessionNotice }
  | { kind: "packetDetected"; packet: PacketVariant }
  | { kind: "connected" | "connectionLost" | "playStationNotFound" }
  | { kind: "playStationFound"; ip: string }
  | { kind: "gameDetected"; game: GameId }
  | { kind: "sessionEnded"; sessionId: string; laps: number }
  | { kind: "recordingStarted" | "recordingStopped"; path: string }
  | { kind: "error"; key: string; detail?: string };
