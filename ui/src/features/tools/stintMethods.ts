import type { SessionStints } from "./stintBaseline";

declare module "@/bridge/methods" {
  interface Methods {
    /** An unknown session answers with no stints. */
    session_stints(params: { sessionId: string }): SessionStints;
  }
}
