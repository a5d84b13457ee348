/** What the store works out over a whole session: its report, stints, race and progress. */
import type {
  CoachingReport,
  CornerProgress,
  ProgressQuery,
  RaceHistory,
  SessionProgress,
} from "../native.generated";
import type { SessionContext } from "./sessions";

export type {
  CarStanding,
  CoachingReport,
  CornerDefinition,
  CornerProgress,
  CornerResult,
  Finding,
  LapLoss,
  MissingInput,
  ProgressLap,
  ProgressQuery,
  RaceHistory,
  RaceObservation,
  ReportZone,
  SessionCorners,
  SessionEvent,
  SessionEventKind,
  SessionProgress,
} from "../native.generated";

export type GoalState = "planned" | "practicing" | "completed";

export interface TrainingGoal {
  id: string;
  zone: number;
  exercise: string;
  state: GoalState;
  notes: string;
  carName: string;
  trackName: string;
  context: Partial<SessionContext>;
}

declare module "../methods" {
  interface Methods {
    session_report(params: { sessionId: string }): CoachingReport;
    session_race_history(params: { sessionId: string; limit: number }): RaceHistory;
    session_progress(params: ProgressQuery): { sessions: SessionProgress[] };
    training_goals(): TrainingGoal[];
    training_goal_create(params: {
      sessionId: string;
      zone: number;
      exercise: string;
    }): TrainingGoal;
    training_goal_update(params: { id: string; state?: GoalState; notes?: string }): TrainingGoal;
    training_goal_delete(params: { id: string }): unknown;
    training_goal_source(params: { id: string }): {
      sessionId: string;
      lapId: string;
      lap: number;
      timeMs: number;
      fraction?: number;
    } | null;
  }
}

declare module "../methods" {
  interface Methods {
    corner_progress(params: ProgressQuery): CornerProgress;
  }
}
