import type { FuelUnit, GameId } from "@/telemetry/games";

export const SESSION_TYPES = ["unknown", "practice", "qualifying", "race", "timeTrial"] as const;
export type SessionType = (typeof SESSION_TYPES)[number];

/** What a session was, in keys by which laps of different sessions can be matched. */
export interface SessionContext {
  gameId: GameId | null;
  carKey: string | null;
  vehicleClassKey: string | null;
  vehicleClassName: string | null;
  trackKey: string | null;
  sessionType: SessionType;
  fuelUnit: FuelUnit | null;
  /** "telemetry", "manual", "legacy", or empty when nothing is known. */
  contextOrigin: string;
}

export interface StoredSession extends SessionContext {
  id: string;
  startedMs: number;
  endedMs: number | null;
  carCode: number;
  carName: string;
  category: string | null;
  trackName: string;
  /** "live" or "imported". */
  source: string;
  recordingPath: string | null;
  recordingBytes: number | null;
  laps: number;
  bestLapMs: number | null;
  /** Only somebody else's session has one. */
  driver: string | null;
  lastActivityMs: number | null;
  status: "open" | "closed" | "interrupted";
  title: string;
  notes: string;
  favorite: boolean;
  excludedFromStats: boolean;
}

/** One combination of game, car and track; `id` is a session that stands for it. */
export interface SessionCatalogEntry extends SessionContext {
  id: string;
  carName: string;
  trackName: string;
  own: boolean;
}

export interface SessionFilters {
  search?: string;
  gameId?: GameId;
  carKey?: string;
  trackKey?: string;
  fromMs?: number;
  toMs?: number;
  sessionType?: SessionType;
  origin?: "all" | "own" | "imported";
  favoritesOnly?: boolean;
}

export interface SessionQuery {
  filters: SessionFilters;
  offset: number;
  limit: number;
  sort: "newest" | "oldest";
}

declare module "../methods" {
  interface Methods {
    /** Newest first. */
    list_sessions(): StoredSession[];
    query_sessions(params: SessionQuery): { items: StoredSession[]; total: number };
    session_catalog(): SessionCatalogEntry[];
    session_metadata(params: { sessionId: string }): StoredSession | null;
  }
}
