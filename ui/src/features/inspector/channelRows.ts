/** What the inspector lists, and the live texts of each row. */
import { formatChannelValue } from "@/telemetry/format";
import { capabilitiesOf, provenanceInGame, type Game } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import { CHANNELS, type ChannelDef } from "@/telemetry/registry";
import type { Units } from "@/telemetry/units";
import { namedText, NO_VALUE } from "@/telemetry/wording";

export function listChannels(game: Game, search: string): ChannelDef[] {
  const wanted = search.toLowerCase();
  const matches = (channel: ChannelDef) =>
    [channel.id, channel.label, channel.labelPt, provenanceInGame(channel, game.id)].some((text) =>
      text.toLowerCase().includes(wanted),
    );
  return CHANNELS.filter((channel) => game.channels.has(channel.id) && matches(channel));
}

export function valueText(channel: ChannelDef, units: Units, language: string): string {
  return channel.kind === "text"
    ? namedText(channel.id, live.meta[channel.id], language) || NO_VALUE
    : formatChannelValue(channel, live.read(channel.index), units, { language }).text;
}

/**
 * A cross: the latest packet from the console is too small to carry the channel. Before the first
 * one no packet carries anything, so every channel but the system's own is crossed out.
 */
export function availabilityMark(channel: ChannelDef, game: Game): string {
  if (capabilitiesOf(game.id).packets && !live.available(channel)) {
    return "✕";
  }
  return channel.kind === "text" || Number.isFinite(live.read(channel.index)) ? "✓" : NO_VALUE;
}

/** Notes when each channel was last seen to change. */
export class ChangeClock {
  private readonly lastValues = new Float64Array(CHANNELS.length).fill(NaN);
  private readonly changedAt = new Map<number, number>();

  ageText({ index }: ChannelDef, nowMs: number): string {
    const value = live.read(index);
    if (!Object.is(value, this.lastValues[index])) {
      this.lastValues[index] = value;
      this.changedAt.set(index, nowMs);
    }
    const changedAt = this.changedAt.get(index);
    return changedAt === undefined ? NO_VALUE : `${Math.round((nowMs - changedAt) / 100) / 10}s`;
  }
}
