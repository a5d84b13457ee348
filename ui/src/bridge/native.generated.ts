// Written by `corvane-devtools gen-registry` from the native side's tables and records; a
// native test fails while this copy is stale.

export const PANE_PAGES = ["dashboard", "editor", "sessions", "analysis", "tools", "tracks", "engineer", "settings", "inspector"] as const;

export interface TelemetryFrame {
  seq: number;
  t: number;
  cap: number;
  source: number;
  v: readonly (number | null)[];
}

export type EngineerTier = "info" | "important" | "critical";

export interface EngineerCallout {
  id: string;
  tier: EngineerTier;
  clips?: string[];
  note?: string;
}

export type GSmoothing = "off" | "low" | "medium" | "high";

export type ReferenceMode = "best" | "previous" | "selected";

export type EngineerLevel = "essential" | "normal";

export interface EngineSettings {
  slipDeadZoneMs: number;
  wheelspinThreshold: number;
  lockupThreshold: number;
  fuelWindow: number;
  excludeInvalidLaps: boolean;
  gSmoothing: GSmoothing;
  referenceMode: ReferenceMode;
  defaultSectors: number[];
  heartbeatIntervalMs: number;
  autoReconnect: boolean;
  engineerEnabled: boolean;
  engineerLevel: EngineerLevel;
}

export type GameId = "gt7" | "f1" | "forza" | "fh" | "ac" | "acc" | "acevo" | "ams2" | "lmu" | "iracing";

export type FuelUnit = "L" | "kg" | "%";

export type SessionType = "practice" | "qualifying" | "race" | "timeTrial" | "unknown";

export interface SessionContext {
  gameId: GameId | null;
  carKey: string | null;
  vehicleClassKey: string | null;
  vehicleClassName: string | null;
  trackKey: string | null;
  sessionType: SessionType;
  fuelUnit: FuelUnit | null;
  contextOrigin: string;
}

export interface StoredSession extends SessionContext {
  id: string;
  startedMs: number;
  endedMs: number | null;
  carCode: number;
  carName: string;
  category: string | null;
  trackName: string;
  source: string;
  recordingPath: string | null;
  laps: number;
  bestLapMs: number | null;
  driver: string | null;
  lastActivityMs: number | null;
  status: "open" | "closed" | "interrupted";
  title: string;
  notes: string;
  favorite: boolean;
  excludedFromStats: boolean;
  recordingBytes: number | null;
}

export interface SessionCatalogEntry extends SessionContext {
  id: string;
  carName: string;
  trackName: string;
  own: boolean;
}

export interface SessionPage {
  items: StoredSession[];
  total: number;
}

export interface SessionFilters {
  search?: string;
  gameId?: GameId | null;
  carKey?: string | null;
  trackKey?: string | null;
  fromMs?: number | null;
  toMs?: number | null;
  sessionType?: SessionType | null;
  origin?: "all" | "own" | "imported";
  favoritesOnly?: boolean;
}

export interface SessionQuery {
  filters: SessionFilters;
  offset: number;
  limit: number;
  sort: "newest" | "oldest";
}

export interface ImportedSession {
  sessionId: string;
  driver: string;
  laps: number;
  trackName: string;
}

export type DataSource = "none" | "live" | "replay" | "demo";

export type ConnectionState = "DISCONNECTED" | "CONNECTING" | "WAITING_FOR_GAME" | "CONNECTED" | "DECRYPTION_ERROR" | "UDP_PORT_BUSY" | "CONNECTION_LOST" | "PACKETS_RECEIVED";

export type PacketVariant = "A" | "B" | "TILDE" | "C";

export type PacketMode = "AUTO" | "A" | "B" | "TILDE" | "C";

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

export type SessionState = "WAITING" | "LOADING" | "PAUSED" | "ON_TRACK" | "LAP_RUNNING";

export type ReferenceSource = "gameDistance" | "geometry";

export interface ReferenceSnapshot {
  lapId: string | null;
  lap: number;
  timeMs: number;
  mode: ReferenceMode;
  source: ReferenceSource;
}

export interface ReferenceTracePoint {
  x: number;
  z: number;
  speed: number;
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
  points: ([x: number, z: number])[];
  lengthM: number;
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
  state: SessionState;
  laps: LapSummary[];
  reference: ReferenceSnapshot | null;
  referenceTrace: ReferenceTracePoint[];
  track: TrackSnapshot;
  sectors: SectorSummary;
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
  points: ([x: number, z: number])[];
  current: boolean;
}

export interface LapTimeFigures {
  bestLapMs: number | null;
  averageMs: number | null;
  consistencyMs: number | null;
}

export interface SessionProgress extends LapTimeFigures {
  sessionId: string;
  startedMs: number;
  title: string;
  totalLaps: number;
  eligibleLaps: number;
  estimatedLaps: number;
  invalidLaps: number;
  validPercent: number | null;
}

export interface ProgressLap {
  sessionId: string;
  lapId: string;
  lap: number;
  timeMs: number;
  startedMs: number;
  lengthM: number;
}

export interface CornerDefinition {
  zone: number;
  fraction: number;
  positionM: number;
  fromFraction: number;
  toFraction: number;
}

export interface CornerResult {
  zone: number;
  sectionMs: number | null;
  brakePointM: number | null;
  minSpeedKmh: number | null;
}

export interface SessionCorners {
  sessionId: string;
  startedMs: number;
  title: string;
  source: ProgressLap | null;
  distanceCompatible: boolean | null;
  corners: CornerResult[];
}

export interface CornerProgress {
  reference: ProgressLap | null;
  corners: CornerDefinition[];
  sessions: SessionCorners[];
  truncated: boolean;
  cornersTruncated: boolean;
}

export interface ProgressQuery {
  gameId: string;
  carKey: string;
  trackKey: string;
  fromMs: number | null;
  toMs: number | null;
}

export type StintBoundary = "start" | "gap" | "pit";

export type LapExclusion = "pit" | "outLap" | "invalid" | "estimated" | "time";

export interface StintLap {
  lapId: string;
  number: number;
  timeMs: number | null;
  inPit: boolean | null;
  excluded: LapExclusion | null;
  fuelUsed: number | null;
}

export interface Stint extends LapTimeFigures {
  boundary: StintBoundary;
  laps: StintLap[];
  eligibleLaps: number;
  pitKnownLaps: number;
  fuelUsed: number | null;
  fuelLaps: number;
}

export interface SessionStints {
  stints: Stint[];
  fuelUnit: FuelUnit | null;
  truncated: boolean;
  traceLimited: boolean;
}

export interface SetupParameter {
  key: string;
  value: number;
  unit: string;
}

export interface SavedSetup {
  id: string;
  name: string;
  notes: string;
  gameId: GameId;
  carKey: string;
  carName: string;
  trackKey: string | null;
  trackName: string | null;
  parameters: SetupParameter[];
  createdMs: number;
}

export interface SessionSetup {
  setup: SavedSetup;
  assignedMs: number;
}

export interface SetupDraft {
  sessionId: string;
  name: string;
  notes: string;
  trackSpecific: boolean;
  parameters: SetupParameter[];
}

export interface SetupPatch {
  id: string;
  name: string;
  notes: string;
}

export interface SetupCompareQuery {
  sessionA: string;
  sessionB: string;
  includeUnknownPit: boolean;
}

export interface ComparedLap {
  lapId: string;
  number: number;
  timeMs: number;
}

export interface SetupPace {
  bestLapMs: number | null;
  averageMs: number | null;
  medianMs: number | null;
  consistencyMs: number | null;
}

export interface SetupSide extends SetupPace {
  session: StoredSession;
  setup: SavedSetup;
  totalLaps: number;
  eligibleLaps: number;
  unknownPitLaps: number;
  exclusions: Record<string, number>;
  laps: ComparedLap[];
  truncated: boolean;
  traceLimited: boolean;
}

export interface ParameterDifference {
  key: string;
  a: SetupParameter | null;
  b: SetupParameter | null;
  delta: number | null;
}

export interface SetupComparison {
  a: SetupSide;
  b: SetupSide;
  delta: SetupPace;
  differences: ParameterDifference[];
}

export interface ComparisonCandidate extends SessionContext {
  sessionId: string;
  title: string;
  startedMs: number;
  carName: string;
  trackName: string;
  setupName: string;
}

export interface ComparisonCandidates {
  sessions: ComparisonCandidate[];
  truncated: boolean;
}

export interface SetupItem {
  key: string;
  value: number;
}

export interface LapSummary {
  lapId: string;
  number: number;
  timeMs: number | null;
  estimated: boolean;
  valid: boolean;
  invalidReason: string | null;
  fuelUsed: number | null;
  avgSpeed: number | null;
  maxSpeed: number | null;
  fullThrottlePct: number | null;
  brakingPct: number | null;
  coastingPct: number | null;
  offTrackEvents: number;
  sectorTimes: (number | null)[];
  hasSamples: boolean;
  hasTrace: boolean;
  setup?: SetupItem[];
  rewinds: number;
  drift: boolean;
}

export interface SavedReference extends SessionContext {
  id: string;
  name: string;
  createdMs: number;
  sessionId: string;
  lapId: string;
  lap: number;
  timeMs: number;
  carName: string;
  trackName: string;
  driver: string | null;
  hasTrace: boolean;
}

export type Alignment = "distance" | "time";

export interface LapSelection {
  sessionId: string;
  lapId: string;
}

export interface MultiLapQuery {
  laps: LapSelection[];
  channels: string[];
  alignment: Alignment;
}

export interface AlignedLap {
  selection: LapSelection;
  session: StoredSession;
  summary: LapSummary;
  lengthM: number | null;
  partial: boolean;
  elapsedMs: (number | null)[];
  values: Record<string, (number | null)[]>;
}

export interface MultiLapView {
  alignment: Alignment;
  axis: number[];
  channels: string[];
  laps: AlignedLap[];
}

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
  trailS: number | null;
  coastS: number;
  fullThrottleM: number | null;
  gearEntry: number | null;
  gearMin: number | null;
  lockup: boolean | null;
  abs: boolean | null;
}

export interface Wheel {
  tempAvg: number | null;
  tempMax: number | null;
  pressureAvg: number | null;
  wearStart: number | null;
  wearEnd: number | null;
  brakeTempMax: number | null;
}

export interface EngineSummary {
  maxRpm: number | null;
  limiterPct: number | null;
  waterMax: number | null;
  oilMax: number | null;
  oilPressureMin: number | null;
}

export interface Aids {
  lockups: number | null;
  wheelspins: number | null;
  absS: number | null;
  tcS: number | null;
  offTracks: number | null;
}

export interface Dynamics {
  maxLateralG: number | null;
  maxBrakingG: number | null;
  maxSteeringDeg: number | null;
  maxSteeringPct: number | null;
}

export interface LapAnalysis {
  lapId: string;
  lap: number;
  timeMs: number;
  valid: boolean;
  lengthM: number;
  braking: BrakeZone[];
  wheels: [Wheel, Wheel, Wheel, Wheel] | null;
  engine: EngineSummary;
  aids: Aids;
  dynamics: Dynamics;
  fullThrottlePct: number | null;
  coastingPct: number | null;
  fuelUsed: number | null;
  splits: number[];
  channels: string[];
  inPit: boolean;
}

export interface ZoneFigures {
  coastS: number;
  entryKmh: number;
  fullThrottleM: number | null;
  minKmh: number;
  peakBrake: number;
  startM: number;
  timeToPeakS: number;
}

export interface ZonePair {
  zone: number;
  startM: number;
  a: ZoneFigures;
  b: ZoneFigures;
  sectionMs: [number | null, number | null];
  deltaMs: number | null;
}

export interface ComparisonPoint {
  m: number;
  speed: [number | null, number | null];
  throttle: [number | null, number | null];
  brake: [number | null, number | null];
  gear: [number | null, number | null];
  deltaMs: number | null;
}

export interface LapComparison {
  timeMs: [number, number];
  lengthM: [number, number];
  lengthDiffPct: number;
  points: ComparisonPoint[];
  zones: ZonePair[];
}

export interface FuelReading {
  value: number;
  atMs: number;
}

export interface ComparisonSide {
  session: StoredSession;
  summary: LapSummary;
  fuelUnit: FuelUnit | null;
  fuelAtFirstSample: FuelReading | null;
}

export interface StoredLapComparison extends LapComparison {
  contexts: [ComparisonSide, ComparisonSide];
}

export type MissingInput = "brake" | "throttle" | "steering" | "lockup" | "tyreTemperature" | "tyrePressure" | "tyreWear" | "brakeTemperature";

export interface LapLoss {
  lap: number;
  lapId: string;
  lossMs: number | null;
  timeMs: number;
  valid: boolean;
}

export interface ReportZone {
  best: ZoneFigures;
  bestLap: number;
  bestLapId: string;
  bestSectionMs: number;
  bestStartFraction: number | null;
  brakePointSpreadM: number;
  laps: number;
  lockupLaps: number | null;
  startM: number;
  typical: ZoneFigures;
  typicalLossMs: number;
  zone: number;
}

export interface Finding {
  gainMs: number | null;
  kind: string;
  values: Record<string, number>;
  zone: number | null;
}

export interface CoachingReport {
  averageMs: number | null;
  bestLap: LapLoss | null;
  consistencyMs: number | null;
  findings: Finding[];
  laps: LapLoss[];
  lapsAnalysed: number;
  missing: MissingInput[];
  notEnoughLaps: boolean;
  notes: Finding[];
  theoreticalBestMs: number | null;
  validLaps: number;
  zones: ReportZone[];
}

export type GoalState = "planned" | "practicing" | "completed";

export interface GoalSource {
  sessionId: string;
  lapId: string;
  lap: number;
  timeMs: number;
  fraction: number;
}

export interface TrainingGoal {
  id: string;
  zone: number;
  exercise: string;
  source: GoalSource;
  state: GoalState;
  notes: string;
  carName: string;
  trackName: string;
  context: SessionContext;
  createdMs: number;
  updatedMs: number;
}

export interface CreateGoal {
  sessionId: string;
  zone: number;
  exercise: string;
}

export type SessionEventKind = "sessionStarted" | "lapCompleted" | "pitEntry" | "pitExit" | "pitInterrupted" | "sessionEnded";

export interface SessionEvent {
  id: string;
  atMs: number;
  kind: SessionEventKind;
  lap: number | null;
  lapId: string | null;
  position: number | null;
  durationMs: number | null;
  stationaryMs: number | null;
  complete: boolean;
}

export interface CarStanding {
  position: number;
  name: string;
  team: string | null;
  number: string | null;
  class: string | null;
  classPosition: number | null;
  laps: number | null;
  lastLapMs: number | null;
  bestLapMs: number | null;
  gapMs: number | null;
  lapsDown: number | null;
  intervalMs: number | null;
  inPit: boolean;
  pitStops: number | null;
  tyre: string | null;
  tyreAgeLaps: number | null;
  out: boolean;
  player: boolean;
  lapFraction?: number | null;
  x?: number | null;
  z?: number | null;
}

export interface RaceObservation {
  observedAtMs: number;
  position: number | null;
  standings: CarStanding[];
  pitSignalAvailable: boolean;
  isFinal: boolean;
  provenance: string;
}

export interface RaceHistory {
  events: SessionEvent[];
  totalEvents: number;
  observation: RaceObservation | null;
}

export type MapQuality = "surveyed" | "reference" | "approximate" | "learned";

export type Point = readonly [x: number, z: number];

export type SurfaceMark = readonly [x: number, z: number, kind: number];

export type BoardSource = "estimated" | "confirmed";

export interface PackLabel {
  name: string;
  x: number;
  z: number;
}

export interface PackSummary {
  game: string;
  built: string;
  layouts: number;
  surveyed: number;
}

export interface PackRefreshResult {
  improved: number;
  info: PackSummary | null;
}

export interface BrakingBoard {
  n: number;
  feet: boolean;
  x: number;
  z: number;
  left: boolean;
  corner: number;
  entryM: number;
  source: BoardSource;
  reference?: string;
}

export interface TrackMap {
  id: string | null;
  key: string | null;
  name: string;
  layout: string;
  quality: MapQuality;
  closed: boolean;
  left: Point[];
  right: Point[];
  walls: Point[][];
  runoff: Point[][];
  labels: PackLabel[];
  boards: BrakingBoard[];
  marks: SurfaceMark[];
  markSize: number;
  surfaceLaps: number;
}

export interface CatalogLayout {
  id: string;
  name: string;
  layout: string;
  reverse: boolean;
  surveyed: boolean;
  lengthM: number;
}

export interface CatalogCircuit {
  id: string;
  name: string;
}

export interface TrackCatalog {
  layouts: CatalogLayout[];
  circuits: CatalogCircuit[];
}

export interface WorldSummary {
  built: string;
  circuits: number;
}

export interface LapRankingRecord {
  sourceSessionId: string;
  lapId: string;
  completedMs: number;
  timeMs: number;
  gameId: string;
  trackKey: string;
  trackName: string;
  carKey: string;
  carName: string;
  vehicleClassKey: string | null;
  vehicleClassName: string | null;
  sessionType: string;
  consentGeneration: number;
}

export interface BackupCounts {
  setups: number;
  sessions: number;
  laps: number;
  references: number;
  events: number;
  recordings: number;
  dashboards: number;
  tracks: number;
  versions: number;
  settings: boolean;
}

export interface ProtocolSupport {
  packet: string;
  size: number;
  supported: boolean;
}

export interface AppInfo {
  appVersion: string;
  protocolSupport: ProtocolSupport[];
  carDatabaseVersion: string;
  carCount: number;
  channelCount: number;
  dataDir: string;
  platform: string;
}

export interface StorageInfo {
  recordingsBytes: number;
  sessions: number;
  dataDir: string;
}

export interface MonitorEntry {
  index: number;
  name: string;
  width: number;
  height: number;
  primary: boolean;
}

export interface OverlayWindowState {
  editing: boolean;
  shown: boolean;
}

export interface OverlayServerAddress {
  lanIp: string | null;
  port: number | null;
}

export type LinkError = "badCode" | "version" | "full" | "timeout" | "unreachable" | "sharingStopped" | "gaveUp" | "busy" | "notWhileFollowing" | "cancelled";

export type ModelState = "missing" | "downloading" | "ready" | "error";

export interface ModelStatusReply {
  model: ModelState;
  got: number;
  total: number;
  error: string | null;
}

export type UpdatePhase = "unsupported" | "idle" | "checking" | "available" | "downloading" | "preparing" | "installing" | "restartRequired" | "error";

export type UnsupportedReason = "platform" | "package" | "development";

export type UpdateErrorCode = "network" | "signature" | "persistence" | "install";

export type UpdateBlocker = "recording" | "remote" | "maintenance" | "session" | "closing";

export interface AvailableUpdate {
  version: string;
  notes: string | null;
}

export interface UpdateError {
  code: UpdateErrorCode;
  detail: string;
}

export interface UpdateStatus {
  phase: UpdatePhase;
  currentVersion: string;
  available: AvailableUpdate | null;
  downloadedBytes: number;
  totalBytes: number | null;
  blocker: UpdateBlocker | null;
  unsupportedReason: UnsupportedReason | null;
  error: UpdateError | null;
  restartRequired: boolean;
}
