import type { IconName } from "@/controls/Icon";
import type { TextPair } from "@/i18n";
import type { Size, WidgetConfig, WidgetRule, WidgetStyle } from "../../document/types";
import type { WidgetCategory } from "./categories";

export type RendererId =
  | "number"
  | "bar"
  | "gauge"
  | "led"
  | "status"
  | "sparkline"
  | "timeGraph"
  | "gear"
  | "rpmBar"
  | "shiftLights"
  | "revAlert"
  | "pedals"
  | "throttleBrake"
  | "steering"
  | "gg"
  | "gearRatios"
  | "lapCounter"
  | "deltaNumber"
  | "deltaBar"
  | "deltaGraph"
  | "lapTable"
  | "sectorTable"
  | "fuelHistory"
  | "fourCorner"
  | "tyreBars"
  | "pressureTarget"
  | "position"
  | "flag"
  | "radar"
  | "carIdentity"
  | "weatherRadar"
  | "tower"
  | "trackMap"
  | "text"
  | "rect"
  | "line"
  | "divider"
  | "icon"
  | "image"
  | "spacer"
  | "group";

export type DefaultRule = Omit<WidgetRule, "id" | "enabled" | "value2">;

/** An entry of the widget library: a renderer, with the options and size it starts out with. */
export interface WidgetType {
  type: string;
  name: TextPair;
  description: TextPair;
  category: WidgetCategory;
  renderer: RendererId;
  icon: IconName;
  /** Channels the renderer reads besides those named in its options. */
  requiredChannels: readonly string[];
  defaultSize: Size;
  minSize: Size;
  defaultConfig: WidgetConfig;
  defaultStyle?: Partial<WidgetStyle>;
  defaultRules?: readonly DefaultRule[];
  keywords?: readonly string[];
  /** For a widget whose data does not come from channels. */
  provenance?: "DERIVED" | "SYSTEM";
  /** Left out of the library. */
  hidden?: boolean;
}

const DEFAULTS = {
  icon: "Gauge",
  requiredChannels: [],
  defaultSize: { width: 240, height: 140 },
  minSize: { width: 40, height: 30 },
  defaultConfig: {},
} satisfies Partial<WidgetType>;

type Defaulted = keyof typeof DEFAULTS;

export type WidgetTypeEntry = Omit<WidgetType, Defaulted | "category"> &
  Partial<Pick<WidgetType, Defaulted>>;

export function inCategory(
  category: WidgetCategory,
  entries: readonly WidgetTypeEntry[],
): WidgetType[] {
  return entries.map((entry) => ({ ...DEFAULTS, ...entry, category }));
}
