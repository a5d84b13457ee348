/** What the engine publishes about the live session. Speeds are in m/s. */
import type { LapSummary as StoredLapSummary, ReferenceMode } from "@/bridge/native.generated";
import type { GameId } from "./games";

export type {
  CarStanding,
  ReferenceMode,
  SetupItem,
  TelemetryFrame,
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

export type DataSource = "none" | "live" | "replay" | "demo";
export type PacketVariant = "A" | "B" | "TILDE" | "C";
export type PacketMode = "AUTO" | PacketVariant;

export type ConnectionState =
  | "DISCONNECTED"
  | "CONNECTING"
  | "WAITING_FOR_GAME"
  | "CONNECTED"
  | "PACKETS_RECEIVED"
  | "DECRYPTION_ERROR"
  | "UDP_PORT_BUSY"
  | "CONNECTION_LOST";

export interface ReplayStatus {
  path: string;
  playing: boolean;
  speed: number;
  positionMs: number;
  durationMs: number;
}

export interface EngineStatus {
  source: DataSource;
  state: ConnectionState;
  psIp: string | null;
  localPort: number;
  mode: PacketMode;
  requested: PacketVariant | null;
  packetType: PacketVariant | null;
  packetId: number | null;
  packetsReceived: number;
  packetRate: number;
  lastPacketAgeMs: number | null;
  droppedEstimate: number;
  packetLossPct: number;
  heartbeatsSent: number;
  heartbeatAgeMs: number | null;
  decryptErrors: number;
  unknownSizes: number;
  ignoredPackets: number;
  discovering: boolean;
  messageKey: string | null;
  lastError: string | null;
  recording: boolean;
  replay: ReplayStatus | null;
  game: GameId;
}

/** World x and z, in metres. */
export type TrackPoint = [x: number, z: number];

export interface ReferenceSnapshot {
  lapId: string | null;
  lap: number;
  timeMs: number;
  mode: ReferenceMode;
  source: "gameDistance" | "geometry";
}

export interface ReferenceTracePoint {
  x: number;
  z: number;
  speed: number;
  /** The pedals go from 0 to 255. */
  throttle: number;
  brake: number;
  gear: number;
  t: number;
}

export interface TrackSnapshot {
  id: string | null;
  name: string;
  learning: boolean;
  probable: boolean;
  points: TrackPoint[];
  lengthM: number;
  /** Sector boundaries, as fractions of the lap. */
  sectors: number[];
}

export interface SectorSummary {
  boundaries: number[];
  best: (number | null)[];
  last: (number | null)[];
  reference: (number | null)[];
  currentIndex: number;
}

export interface SessionSnapshot {
  version: number;
  sessionId: string;
  state: "WAITING" | "LOADING" | "PAUSED" | "ON_TRACK" | "LAP_RUNNING";
  laps: LapSummary[];
  reference: ReferenceSnapshot | null;
  referenceTrace: ReferenceTracePoint[];
  track: TrackSnapshot;
  sectors: SectorSummary;
  /** The number of the best valid lap. */
  bestLap: number | null;
}

export interface TrackListItem {
  id: string;
  name: string;
  layout: string;
  created: number;
  lengthM: number;
  sampleCount: number;
  sectors: number[];
  points: TrackPoint[];
  current: boolean;
}
