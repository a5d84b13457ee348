import { newId } from "@/base/ids";
import { gameProvides } from "@/telemetry/games";
import { channelById } from "@/telemetry/registry";
import { blankNode } from "../document/nodes";
import type { WidgetConfig, WidgetNode } from "../document/types";
import { channelTypes } from "./catalogue/channelTypes";
import { CHART_TYPES } from "./catalogue/charts";
import { CHASSIS_TYPES } from "./catalogue/chassis";
import { DECORATION_TYPES } from "./catalogue/decoration";
import { ESSENTIAL_TYPES } from "./catalogue/essentials";
import { FUEL_TYPES } from "./catalogue/fuel";
import { GENERIC_TYPES } from "./catalogue/generic";
import { INPUT_TYPES } from "./catalogue/inputs";
import { MAP_TYPES } from "./catalogue/maps";
import { POWERTRAIN_TYPES } from "./catalogue/powertrain";
import { RACE_TYPES } from "./catalogue/race";
import { TIMING_TYPES } from "./catalogue/timing";
import { TYRE_TYPES } from "./catalogue/tyres";
import type { WidgetType } from "./catalogue/widgetType";

const BUILT_IN_TYPES = [
  ...ESSENTIAL_TYPES,
  ...POWERTRAIN_TYPES,
  ...TIMING_TYPES,
  ...RACE_TYPES,
  ...FUEL_TYPES,
  ...TYRE_TYPES,
  ...INPUT_TYPES,
  ...CHASSIS_TYPES,
  ...MAP_TYPES,
  ...CHART_TYPES,
  ...GENERIC_TYPES,
  ...DECORATION_TYPES,
];

/** In library order: the built-in types, then those generated from the channel catalogue. */
export const WIDGET_TYPES: readonly WidgetType[] = [
  ...BUILT_IN_TYPES,
  ...channelTypes(BUILT_IN_TYPES),
];

const typesById = new Map(WIDGET_TYPES.map((type) => [type.type, type]));

export function widgetType(id: string): WidgetType | undefined {
  return typesById.get(id);
}

/** The channel that a widget is mainly about. */
export function primaryChannel(type: WidgetType, config: WidgetConfig = {}): string | undefined {
  const { channel, channels } = { ...type.defaultConfig, ...config };
  return [channel, Array.isArray(channels) && channels[0], type.requiredChannels[0]].find(
    (id): id is string => typeof id === "string" && id !== "",
  );
}

export function isUsableInGame(type: WidgetType, gameId: string): boolean {
  const channel = channelById(primaryChannel(type));
  return !channel || gameProvides(gameId, channel.id);
}

/** Its `zIndex` is 0, which `addNodes` reads as "on top". */
export function newNode(type: WidgetType, x: number, y: number, name: string): WidgetNode {
  return {
    ...blankNode(type.type, name, { x, y, ...type.defaultSize }),
    config: structuredClone(type.defaultConfig),
    rules: (type.defaultRules ?? []).map((rule) => ({
      id: newId(),
      enabled: true,
      value2: 0,
      ...structuredClone(rule),
    })),
  };
}
