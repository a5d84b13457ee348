/**
 * The native side's part of the online features: the ranking queue and consents, session files.
 * A shared session comes in through the library's `import_session`.
 */

import type { LapRankingRecord } from "../native.generated";

/** One lap waiting for the ranking, as the native side queued it. */
export type { LapRankingRecord as RankingRecord } from "../native.generated";

export interface RankingPair {
  sourceSessionId: string;
  lapId: string;
}

interface ConsentId {
  driverId: number;
  generation: number;
}

declare module "../methods" {
  interface Methods {
    ranking_pause_all(): null;
    ranking_revocation_pending(params: { driverId: number }): boolean;
    ranking_revocation_generation(params: { driverId: number }): number | null;
    ranking_set_local_consent(
      params: ConsentId & { enabled: boolean; pendingServerRevocation: boolean },
    ): { enabled: boolean; generation: number };
    ranking_ack_revocation(params: ConsentId): null;
    ranking_reconcile_local_consent(params: {
      driverId: number;
      expectedGeneration: number;
      expectedEnabled: boolean;
      expectedPendingRevocation: boolean;
      generation: number;
      enabled: boolean;
    }): { applied: boolean };
    ranking_pending(params: ConsentId & { limit: number }): LapRankingRecord[];
    ranking_ack(params: ConsentId & RankingPair): null;
    ranking_ack_many(params: ConsentId & { pairs: RankingPair[] }): null;

    export_online_session(params: { sessionId: string; driver: string }): string;
    open_online(params: { url: string }): null;
  }
}
