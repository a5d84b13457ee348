import type { LapSummary } from "@/telemetry/records";
import type {
  LapAnalysis,
  MultiLapQuery,
  MultiLapView,
  StoredLapComparison,
} from "../native.generated";

export type {
  AlignedLap,
  Alignment,
  BrakeZone,
  ComparisonPoint,
  ComparisonSide,
  LapAnalysis,
  LapSelection,
  MultiLapQuery,
  MultiLapView,
  StoredLapComparison as LapComparison,
  ZoneFigures,
  ZonePair,
} from "../native.generated";

/**
 * One stored lap. `lap` -1 with `timeMs` 0 names a session whose lap is still to be chosen.
 * Written here, not generated: the page holds it as its own state, always with a lap and a time.
 */
export interface LapPick {
  sessionId: string;
  lapId?: string;
  lap: number;
  timeMs: number;
}

/** A figure that is null where the lap's trace lacks what it is taken from. */
type Measured = number | null;

/** Lap A's, then lap B's. */
export type Pair<Value> = readonly [Value, Value];

/**
 * One stored sample of a lap, as recorded: speed in m/s, pedals 0..255, gear −1 for reverse; a
 * figure that the game did not give is null. Written here, not generated: the native side writes
 * a sample member by member, in these short names.
 */
export interface LapSample {
  t: number;
  x: number;
  y: number;
  z: number;
  speed: number | null;
  rpm: number | null;
  gear: number;
  throttle: number;
  brake: number;
  fuel: number | null;
  /** Front left, front right, rear left, rear right. */
  tyre_temp: [number | null, number | null, number | null, number | null];
  dist: number;
  /** 0..1, where the game's own measure is trusted. */
  lap_fraction: number | null;
  off_track: boolean;
}

export interface LapTrace {
  /** The lap time of each point, in ms. */
  t: Measured[];
  channels: Record<string, Measured[]>;
}

declare module "../methods" {
  interface Methods {
    list_laps(params: { sessionId: string }): LapSummary[];
    lap_trace(params: LapPick): LapTrace | null;
    lap_samples(params: LapPick): LapSample[] | null;
    lap_analyses(params: { sessionId: string }): LapAnalysis[];
    /** Refuses a pick with any other member: pass them through `barePick`. */
    compare_laps(params: { a: LapPick; b: LapPick }): StoredLapComparison;
    multilap_channels(): string[];
    multilap_laps(params: { sessionId: string }): { laps: LapSummary[]; truncated: boolean };
    multilap_compare(params: MultiLapQuery): MultiLapView;
  }
}
