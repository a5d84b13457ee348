import { live } from "@/telemetry/live";
import {
  channelById,
  PACKET_RANK,
  provenanceOf,
  requirementOf,
  type PacketRequirement,
  type Provenance,
} from "@/telemetry/registry";
import type { WidgetConfig } from "../document/types";
import type { WidgetType } from "./catalogue/widgetType";
import { PROPERTY_SHEETS } from "./sheets";

/** The telemetry that a widget depends on. */
export interface Binding {
  channels: string[];
  provenance: Provenance;
  /** The smallest GT7 packet that feeds the widget. */
  requires: PacketRequirement;
  singleSource: boolean;
}

/** Of a node when given its `config`, else of the type as it comes from the library. */
export function bindingOf(type: WidgetType, config: WidgetConfig = {}): Binding {
  const configured = PROPERTY_SHEETS[type.renderer].channelKeys
    .flatMap((key) => config[key] ?? type.defaultConfig[key])
    .filter((id): id is string => typeof id === "string" && id !== "");
  const channels = [...new Set([...type.requiredChannels, ...configured])];
  return {
    channels,
    provenance: type.provenance ?? provenanceOf(channels),
    requires: requirementOf(channels),
    singleSource: channels.some((id) => channelById(id)?.verification === "singleSource"),
  };
}

/** Telemetry is flowing, but in a packet too small to feed the widget. */
export function isMissingPacket({ requires, provenance }: Binding): boolean {
  return provenance !== "SYSTEM" && live.cap < PACKET_RANK[requires] && live.hasData;
}
