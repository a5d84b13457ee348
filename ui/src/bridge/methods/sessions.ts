import type {
  SessionCatalogEntry,
  SessionPage,
  SessionQuery,
  SessionType,
  StoredSession,
} from "../native.generated";

export type {
  SessionCatalogEntry,
  SessionContext,
  SessionFilters,
  SessionPage,
  SessionQuery,
  SessionType,
  StoredSession,
} from "../native.generated";

/** In the order that the page offers them. */
export const SESSION_TYPES = [
  "unknown",
  "practice",
  "qualifying",
  "race",
  "timeTrial",
] as const satisfies readonly SessionType[];

declare module "../methods" {
  interface Methods {
    /** Newest first. */
    list_sessions(): StoredSession[];
    query_sessions(params: SessionQuery): SessionPage;
    session_catalog(): SessionCatalogEntry[];
    session_metadata(params: { sessionId: string }): StoredSession | null;
  }
}
