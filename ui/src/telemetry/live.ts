import { keepUnchanged } from "./keepUnchanged";
import { PLACEHOLDER_VALUES, placeholderText } from "./placeholders";
import type {
  CarStanding,
  EngineStatus,
  SessionSnapshot,
  TelemetryFrame,
  TrackListItem,
} from "./records";
import { channelIndex, CHANNELS, PACKET_RANK, type ChannelDef } from "./registry";

export type LiveTopic =
  "frame" | "status" | "session" | "meta" | "tracks" | "standings" | "placeholders";

const STALE_AFTER_MS = 1500;

/**
 * The latest of everything the engine publishes. Nothing is cleared when the stream stops:
 * `hasData` tells. Views read the values from a ticker callback, never on the "frame" topic.
 */
export class LiveTelemetryStore {
  /** By channel index; NaN where there is no value. */
  readonly values = new Float64Array(CHANNELS.length).fill(NaN);
  cap = 0;
  source = 0;
  seq = 0;
  lastFrameAt = -Infinity;

  meta: Readonly<Record<string, string>> = {};
  status: EngineStatus | null = null;
  session: SessionSnapshot | null = null;
  tracks: readonly TrackListItem[] = [];
  standings: readonly CarStanding[] = [];
  /** Sample values stand in for missing ones while there is no live data. */
  placeholders = false;

  private readonly listeners = new Map<LiveTopic, Set<() => void>>();

  get stale(): boolean {
    return performance.now() - this.lastFrameAt > STALE_AFTER_MS;
  }

  get hasData(): boolean {
    return this.cap > 0 && !this.stale;
  }

  /** Whether the packet being received carries the channel. */
  available(channel: ChannelDef): boolean {
    return channel.provenance === "SYSTEM" || this.cap >= PACKET_RANK[channel.requires];
  }

  read(index: number): number {
    const value = this.values[index] ?? NaN;
    return Number.isNaN(value) && this.showsSamples ? (PLACEHOLDER_VALUES[index] ?? NaN) : value;
  }

  readId(channelId: string): number {
    return this.read(channelIndex(channelId));
  }

  text(channelId: string): string | undefined {
    return this.meta[channelId] ?? (this.showsSamples ? placeholderText(channelId) : undefined);
  }

  /** Returns the function that ends the subscription. */
  subscribe(topic: LiveTopic, listener: () => void): () => void {
    const listeners = this.listeners.get(topic) ?? new Set();
    this.listeners.set(topic, listeners.add(listener));
    return () => void listeners.delete(listener);
  }

  applyFrame({ v, cap, source, seq }: TelemetryFrame): void {
    const count = Math.min(v.length, this.values.length);
    for (let index = 0; index < count; index++) {
      this.values[index] = v[index] ?? NaN;
    }
    this.cap = cap;
    this.source = source;
    this.seq = seq;
    this.lastFrameAt = performance.now();
    this.notify("frame");
  }

  setStatus(status: EngineStatus): void {
    // An older Corvane at the other end of the remote link still uses this name.
    const older = (status.state as string) === "WAITING_FOR_GT7";
    this.status = older ? { ...status, state: "WAITING_FOR_GAME" } : status;
    this.notify("status");
  }

  /** `session` must be the caller's own: its unchanged parts are swapped for those already held. */
  setSession(session: SessionSnapshot | null): void {
    this.session = keepUnchanged(this.session, session);
    this.notify("session");
  }

  setMeta(meta: Record<string, string>): void {
    this.meta = meta;
    this.notify("meta");
  }

  setTracks(tracks: readonly TrackListItem[]): void {
    this.tracks = tracks;
    this.notify("tracks");
  }

  setStandings(standings: readonly CarStanding[]): void {
    this.standings = standings;
    this.notify("standings");
  }

  setPlaceholders(on: boolean): void {
    if (on !== this.placeholders) {
      this.placeholders = on;
      this.notify("placeholders");
    }
  }

  private get showsSamples(): boolean {
    return this.placeholders && !this.hasData;
  }

  private notify(topic: LiveTopic): void {
    this.listeners.get(topic)?.forEach((listener) => listener());
  }
}

export const live = new LiveTelemetryStore();
