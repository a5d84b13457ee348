/** The page's copy of the channel catalogue, written by `corvane-devtools gen-registry`. */
import generated from "./registry.json";

export type Provenance = "DIRECT" | "DERIVED" | "SYSTEM";
export type PacketRequirement = "packet.A" | "packet.B" | "packet.TILDE" | "packet.C";
export type ChannelKind = "number" | "bool" | "enum" | "time" | "text";

export interface ChannelDef {
  /** The channel's position in a frame's values. */
  index: number;
  id: string;
  label: string;
  labelPt: string;
  category: string;
  unit: string;
  description: string;
  enumLabels: readonly string[];
  formula: string | null;
  min: number | null;
  max: number | null;
  smoothable: boolean;
  verification: "verified" | "singleSource";
  provenance: Provenance;
  /** The smallest GT7 packet that carries the channel. */
  requires: PacketRequirement;
  kind: ChannelKind;
}

/** A value that other games send and GT7 does not. */
export interface UnavailableChannel {
  id: string;
  category: string;
  label: string;
  labelPt: string;
  keywords: readonly string[];
  reason: string;
  reasonPt: string;
}

export const CHANNELS: readonly ChannelDef[] = generated.channels.map(
  (channel, index) => ({ ...channel, index }) as ChannelDef,
);

export const UNAVAILABLE_CHANNELS: readonly UnavailableChannel[] = generated.unavailable;

/** A frame's `cap` is the rank of the packet it came from. */
export const PACKET_RANK: Record<PacketRequirement, number> = {
  "packet.A": 1,
  "packet.B": 2,
  "packet.TILDE": 3,
  "packet.C": 4,
};

export const PACKET_LABEL: Record<PacketRequirement, string> = {
  "packet.A": "Packet A+",
  "packet.B": "Packet B+",
  "packet.TILDE": "Packet ~ / C",
  "packet.C": "Packet C",
};

const MIN_SEARCH_LENGTH = 3;

const channelsById = new Map(CHANNELS.map((channel) => [channel.id, channel]));

export function channelById(id: string | null | undefined): ChannelDef | undefined {
  return id ? channelsById.get(id) : undefined;
}

/** The position of a channel in a frame; -1, which reads as no value, for an unknown id. */
export function channelIndex(id: string | null | undefined): number {
  return channelById(id)?.index ?? -1;
}

function knownChannels(ids: readonly string[]): ChannelDef[] {
  return ids.flatMap((id) => channelById(id) ?? []);
}

/** The smallest GT7 packet that carries all of these channels. */
export function requirementOf(ids: readonly string[]): PacketRequirement {
  return knownChannels(ids).reduce<PacketRequirement>(
    (highest, { requires }) => (PACKET_RANK[requires] > PACKET_RANK[highest] ? requires : highest),
    "packet.A",
  );
}

export function provenanceOf(ids: readonly string[]): Provenance {
  const found = knownChannels(ids).map((channel) => channel.provenance);
  if (found.includes("DERIVED")) {
    return "DERIVED";
  }
  return found.includes("DIRECT") ? "DIRECT" : "SYSTEM";
}

export function searchUnavailable(query: string): UnavailableChannel[] {
  const wanted = query.trim().toLowerCase();
  if (wanted.length < MIN_SEARCH_LENGTH) {
    return [];
  }
  return UNAVAILABLE_CHANNELS.filter(({ id, label, labelPt, keywords }) =>
    [id, label, labelPt, ...keywords].some((text) => text.toLowerCase().includes(wanted)),
  );
}
