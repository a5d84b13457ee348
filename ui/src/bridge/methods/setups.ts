import type {
  ComparisonCandidates,
  LapExclusion,
  SavedSetup,
  SessionSetup,
  SetupComparison,
  SetupCompareQuery,
  SetupDraft,
  SetupPatch,
} from "../native.generated";
import type { GameId } from "@/telemetry/games";

export type {
  ComparedLap,
  ComparisonCandidate,
  ComparisonCandidates,
  ParameterDifference,
  SavedSetup,
  SessionSetup,
  SetupComparison,
  SetupPace,
  SetupParameter,
  SetupSide,
} from "../native.generated";

/** Why a side's laps were left out, in the order that the page lists them. */
export const EXCLUSION_REASONS = [
  "estimated",
  "invalid",
  "outLap",
  "pit",
  "time",
  "unknownPit",
] as const satisfies readonly (LapExclusion | "unknownPit")[];

/** A reason that the native side gains and the list lacks fails here. */
type Unlisted = Exclude<LapExclusion, (typeof EXCLUSION_REASONS)[number]>;
export const EVERY_EXCLUSION_LISTED: [Unlisted] extends [never] ? true : Unlisted = true;

declare module "../methods" {
  interface Methods {
    /** Newest first. */
    setup_library(): SavedSetup[];
    setup_save(params: SetupDraft): SavedSetup;
    setup_update(params: SetupPatch): SavedSetup;
    /** Copies declared on sessions stay. */
    setup_delete(params: { id: string }): null;
    /** Null when the session has no declared setup. */
    session_setup(params: { sessionId: string }): SessionSetup | null;
    /** A null `setupId` removes the declaration. */
    setup_assign(params: { sessionId: string; setupId: string | null }): SessionSetup | null;
    setup_comparison_sessions(params: { game: GameId }): ComparisonCandidates;
    setup_compare(params: SetupCompareQuery): SetupComparison;
  }
}
