import type {
  SessionStints as PlannerStints,
  Stint as PlannerStint,
  StintLap as PlannerStintLap,
} from "../tools/stintBaseline";

type Measured = number | null;

export type StintBoundary = "start" | "pit" | "gap";
export type StintExclusion = "pit" | "outLap" | "invalid" | "estimated" | "time";

/** `session_stints` as the stints view reads it: the planner's record and the figures beside it. */
export interface StintLap extends PlannerStintLap {
  lapId: string;
  number: number;
  excluded: StintExclusion | null;
}

export interface Stint extends PlannerStint {
  laps: StintLap[];
  boundary: StintBoundary;
  eligibleLaps: number;
  bestLapMs: Measured;
  averageMs: Measured;
  consistencyMs: Measured;
  fuelUsed: Measured;
  fuelLaps: number;
  pitKnownLaps: number;
}

export interface SessionStints extends PlannerStints {
  stints: Stint[];
}
