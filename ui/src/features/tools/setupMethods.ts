import type { SessionType, StoredSession } from "@/bridge/methods/sessions";
import type { GameId } from "@/telemetry/games";

export interface SetupParameter {
  key: string;
  value: number;
  unit: string;
}

export interface SavedSetup {
  id: string;
  name: string;
  notes: string;
  gameId: GameId;
  carKey: string;
  carName: string;
  /** Only a setup for one track layout has one. */
  trackKey?: string | null;
  trackName?: string | null;
  createdMs: number;
  parameters: SetupParameter[];
}

/** The copy of a library setup that a session was declared to use. */
export interface SessionSetup {
  setup: SavedSetup;
  assignedMs: number;
}

/** A session with a declared setup, which can be one side of a comparison. */
export interface ComparisonCandidate {
  sessionId: string;
  title: string;
  setupName: string;
  carName: string;
  trackName: string;
  startedMs: number;
  gameId: GameId | null;
  carKey: string | null;
  trackKey: string | null;
  sessionType: SessionType;
}

export const EXCLUSION_REASONS = [
  "estimated",
  "invalid",
  "outLap",
  "pit",
  "time",
  "unknownPit",
] as const;

export interface SetupPace {
  bestLapMs: number | null;
  averageMs: number | null;
  medianMs: number | null;
  consistencyMs: number | null;
}

export interface ComparedLap {
  lapId: string;
  number: number;
  timeMs: number;
}

export interface ComparisonSide extends SetupPace {
  setup: Pick<SavedSetup, "name">;
  session: Pick<StoredSession, "id" | "title" | "carName" | "trackName" | "sessionType" | "status">;
  totalLaps: number;
  eligibleLaps: number;
  unknownPitLaps: number;
  /** Laps left out, by reason. */
  exclusions: Partial<Record<string, number>>;
  truncated: boolean;
  traceLimited: boolean;
  /** The eligible laps in order. */
  laps: ComparedLap[];
}

export interface ParameterDifference {
  key: string;
  a: { value: number; unit: string } | null;
  b: { value: number; unit: string } | null;
  /** B minus A, only when both sides have the value in the same unit. */
  delta: number | null;
}

export interface SetupComparison {
  a: ComparisonSide;
  b: ComparisonSide;
  /** B minus A. */
  delta: SetupPace;
  differences: ParameterDifference[];
}

declare module "@/bridge/methods" {
  interface Methods {
    /** Newest first. */
    setup_library(): SavedSetup[];
    setup_save(params: {
      sessionId: string;
      name: string;
      notes: string;
      trackSpecific: boolean;
      parameters: SetupParameter[];
    }): SavedSetup;
    setup_update(params: { id: string; name: string; notes: string }): SavedSetup;
    /** Copies declared on sessions stay. */
    setup_delete(params: { id: string }): unknown;
    /** Null when the session has no declared setup. */
    session_setup(params: { sessionId: string }): SessionSetup | null;
    /** A null `setupId` removes the declaration. */
    setup_assign(params: { sessionId: string; setupId: string | null }): SessionSetup | null;
    setup_comparison_sessions(params: { game: GameId }): {
      sessions: ComparisonCandidate[];
      /** Only the latest 500 declarations were read. */
      truncated: boolean;
    };
    setup_compare(params: {
      sessionA: string;
      sessionB: string;
      includeUnknownPit: boolean;
    }): SetupComparison;
  }
}
