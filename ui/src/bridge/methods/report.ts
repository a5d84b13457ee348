/** What the store works out over a whole session: its report, stints, race and progress. */
import type {
  CornerProgress,
  ProgressQuery,
  RaceHistory,
  SessionProgress,
} from "../native.generated";
import type { SessionContext } from "./sessions";

export type {
  CarStanding,
  CornerDefinition,
  CornerProgress,
  CornerResult,
  ProgressLap,
  ProgressQuery,
  RaceHistory,
  RaceObservation,
  SessionCorners,
  SessionEvent,
  SessionEventKind,
  SessionProgress,
} from "../native.generated";

export interface Finding {
  kind: string;
  zone: number | null;
  gainMs: number | null;
  values: Record<string, number | null>;
}

/** A figure that is null where it could not be measured. */
type Measured = number | null;

export interface ReportZoneFigures {
  startM: Measured;
  minKmh: Measured;
  peakBrake: Measured;
  fullThrottleM: Measured;
}

export interface ReportZone {
  zone: number;
  startM: number;
  typical: ReportZoneFigures;
  best: ReportZoneFigures;
  brakePointSpreadM: Measured;
  typicalLossMs: Measured;
  bestLap: number | null;
  bestLapId: string | null;
  lockupLaps: Measured;
  bestStartFraction: Measured;
}

export interface ReportLap {
  lapId: string;
  lap: number;
  timeMs: number;
  valid: boolean;
  lossMs: Measured;
}

export type MissingInput =
  | "throttle"
  | "brake"
  | "steering"
  | "lockup"
  | "tyreTemperature"
  | "tyrePressure"
  | "tyreWear"
  | "brakeTemperature";

export interface DrivingReport {
  bestLap: { lapId: string; lap: number; timeMs: number } | null;
  theoreticalBestMs: Measured;
  averageMs: Measured;
  consistencyMs: Measured;
  validLaps: number;
  lapsAnalysed: number;
  notEnoughLaps: boolean;
  missing: MissingInput[];
  findings: Finding[];
  notes: Finding[];
  zones: ReportZone[];
  laps: ReportLap[];
}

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
    session_report(params: { sessionId: string }): DrivingReport;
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
