/** What the engine publishes about the live session. Speeds are in m/s. */
import type {
  SessionSnapshot as LiveSession,
  LapSummary as StoredLapSummary,
  TrackSnapshot,
} from "@/bridge/native.generated";

export type {
  CarStanding,
  ConnectionState,
  DataSource,
  EngineStatus,
  PacketMode,
  PacketVariant,
  ReferenceMode,
  ReferenceSnapshot,
  ReferenceTracePoint,
  ReplayStatus,
  SectorSummary,
  SetupItem,
  TelemetryFrame,
  TrackListItem,
  TrackSnapshot,
} from "@/bridge/native.generated";

/** Members whose null the page does not expect, although their declaration allows it. */
type Assumed<Record, Member extends keyof Record> = Omit<Record, Member> & {
  [Name in Member]: Exclude<Record[Name], null>;
};

/**
 * A lap as the page reads it, with every figure a number. The native side writes null for a
 * figure only when it holds NaN, and it holds NaN only when a stored text had null there, which
 * the program never writes: a lap is summarised with finite figures whatever the game sends, the
 * store refuses a lap whose time is not a number, and session files with a null figure are
 * refused; backups and followed drivers hand over what such a store holds. Only a store edited by
 * hand can carry one; its reader keeps that lap, which the page then counts as 0, rather than
 * lose the session.
 */
export type LapSummary = Assumed<
  StoredLapSummary,
  "timeMs" | "avgSpeed" | "maxSpeed" | "fullThrottlePct" | "brakingPct" | "coastingPct"
>;

/**
 * The live session, with its laps as the page reads them (`LapSummary` above): written out here for
 * that member alone.
 */
export type SessionSnapshot = Omit<LiveSession, "laps"> & { laps: LapSummary[] };

/** World x and z, in metres. */
export type TrackPoint = TrackSnapshot["points"][number];
