import type { FuelUnit } from "@/telemetry/games";
import type { LapSummary } from "@/telemetry/records";
import type { MultiLapQuery, MultiLapView } from "../native.generated";
import type { StoredSession } from "./sessions";

export type {
  AlignedLap,
  Alignment,
  LapSelection,
  MultiLapQuery,
  MultiLapView,
} from "../native.generated";

/** One stored lap. `lap` -1 with `timeMs` 0 names a session whose lap is still to be chosen. */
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

/** One stored sample of a lap, as recorded: speed in m/s, pedals 0..255. */
export interface LapSample {
  t: number;
  x: number;
  y: number;
  z: number;
  speed: number;
  rpm: number;
  gear: number;
  throttle: number;
  brake: number;
  fuel: number;
  /** Front left, front right, rear left, rear right. */
  tyre_temp: [number, number, number, number];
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

/** Speeds are in m/s. */
export interface BrakeZone {
  startM: number;
  startFrac: number;
  endM: number;
  startMs: number;
  entrySpeed: number;
  minSpeed: number;
  minSpeedM: number;
  peakBrake: number;
  timeToPeakS: number;
  durationS: number;
  trailS: Measured;
  coastS: number;
  fullThrottleM: Measured;
  gearEntry: Measured;
  gearMin: Measured;
  lockup: boolean | null;
  abs: boolean | null;
}

/** In °C, kPa and per cent worn. */
export type WheelAnalysis = Record<
  "tempAvg" | "tempMax" | "pressureAvg" | "wearStart" | "wearEnd" | "brakeTempMax",
  Measured
>;

export interface LapAnalysis {
  /** Empty for imported laps. */
  lapId: string;
  lap: number;
  timeMs: number;
  valid: boolean;
  lengthM: number;
  braking: BrakeZone[];
  /** Front left, front right, rear left, rear right. */
  wheels: WheelAnalysis[] | null;
  engine: Record<"maxRpm" | "limiterPct" | "waterMax" | "oilMax" | "oilPressureMin", Measured>;
  aids: Record<"lockups" | "wheelspins" | "absS" | "tcS" | "offTracks", Measured>;
  dynamics: Record<"maxLateralG" | "maxBrakingG" | "maxSteeringDeg" | "maxSteeringPct", Measured>;
  fullThrottlePct: Measured;
  coastingPct: Measured;
  fuelUsed: Measured;
  splits: number[];
  channels: string[];
  inPit: boolean;
}

/** How one lap drove a braking zone. A figure that is not a number arrives as null. */
export interface ZoneFigures {
  startM: Measured;
  entryKmh: Measured;
  minKmh: Measured;
  peakBrake: Measured;
  timeToPeakS: Measured;
  coastS: Measured;
  fullThrottleM: Measured;
}

export interface ZonePair {
  zone: number;
  startM: number;
  a: ZoneFigures;
  b: ZoneFigures;
  sectionMs: Pair<number>;
  /** Positive: lap B was faster. */
  deltaMs: number;
}

export interface ComparisonPoint {
  m: number;
  speed: Pair<Measured>;
  throttle: Pair<Measured>;
  brake: Pair<Measured>;
  deltaMs: Measured;
}

export interface ComparisonSide {
  session: StoredSession;
  summary: LapSummary;
  fuelUnit: FuelUnit | null;
  fuelAtFirstSample: { value: number; atMs: number } | null;
}

export interface LapComparison {
  timeMs: Pair<number>;
  lengthM: Pair<number>;
  lengthDiffPct: number;
  points: ComparisonPoint[];
  zones: ZonePair[];
  /** A followed driver's app may not send them. */
  contexts?: Pair<ComparisonSide> | null;
}

declare module "../methods" {
  interface Methods {
    list_laps(params: { sessionId: string }): LapSummary[];
    lap_trace(params: LapPick): LapTrace | null;
    lap_samples(params: LapPick): LapSample[] | null;
    lap_analyses(params: { sessionId: string }): LapAnalysis[];
    /** Refuses a pick with any other member: pass them through `barePick`. */
    compare_laps(params: { a: LapPick; b: LapPick }): LapComparison;
    multilap_channels(): string[];
    multilap_laps(params: { sessionId: string }): { laps: LapSummary[]; truncated: boolean };
    multilap_compare(params: MultiLapQuery): MultiLapView;
  }
}
