/** What the store works out over a whole session: its report, stints, race and progress. */
import type {
  CoachingReport,
  CornerProgress,
  CreateGoal,
  GoalSource,
  GoalState,
  ProgressQuery,
  RaceHistory,
  SessionProgress,
  TrainingGoal,
} from "../native.generated";

export type {
  CarStanding,
  CoachingReport,
  CornerDefinition,
  CornerProgress,
  CornerResult,
  Finding,
  GoalState,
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
  TrainingGoal,
} from "../native.generated";

declare module "../methods" {
  interface Methods {
    session_report(params: { sessionId: string }): CoachingReport;
    session_race_history(params: { sessionId: string; limit: number }): RaceHistory;
    session_progress(params: ProgressQuery): { sessions: SessionProgress[] };
    training_goals(): TrainingGoal[];
    training_goal_create(params: CreateGoal): TrainingGoal;
    training_goal_update(params: { id: string; state?: GoalState; notes?: string }): TrainingGoal;
    training_goal_delete(params: { id: string }): null;
    /** Null once the lap is no longer stored with a trace. */
    training_goal_source(params: { id: string }): GoalSource | null;
  }
}

declare module "../methods" {
  interface Methods {
    corner_progress(params: ProgressQuery): CornerProgress;
  }
}
