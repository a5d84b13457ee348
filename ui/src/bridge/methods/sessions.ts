import type {
  SessionCatalogEntry,
  SessionPage,
  SessionQuery,
  SessionStints,
  SessionType,
  StoredSession,
} from "../native.generated";

export type {
  SessionCatalogEntry,
  SessionContext,
  SessionFilters,
  SessionPage,
  SessionQuery,
  SessionStints,
  SessionType,
  Stint,
  StintBoundary,
  StintLap,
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

/** A type that the native side gains and the list lacks fails here. */
type Unlisted = Exclude<SessionType, (typeof SESSION_TYPES)[number]>;
export const EVERY_SESSION_TYPE_LISTED: [Unlisted] extends [never] ? true : Unlisted = true;

declare module "../methods" {
  interface Methods {
    /** Newest first. */
    list_sessions(): StoredSession[];
    query_sessions(params: SessionQuery): SessionPage;
    session_catalog(): SessionCatalogEntry[];
    session_metadata(params: { sessionId: string }): StoredSession | null;
    /** An unknown session answers with no stints. */
    session_stints(params: { sessionId: string }): SessionStints;
  }
}
