/** A plain widget for every channel that no built-in tile shows already. */
import { CHANNELS, type ChannelDef } from "@/telemetry/registry";
import { WIDGET_CATEGORIES, type WidgetCategory } from "./categories";
import { inCategory, type RendererId, type WidgetType, type WidgetTypeEntry } from "./widgetType";

export const CHANNEL_TYPE_PREFIX = "ch:";

const PLAIN_RENDERERS: readonly RendererId[] = ["number", "led", "status"];

function categoryOf(channel: ChannelDef): WidgetCategory {
  const name = channel.category === "Car setup" ? "Setup" : channel.category;
  return WIDGET_CATEGORIES.find((category) => category === name) ?? "Generic";
}

function entryFor({ id, label, labelPt, description, kind }: ChannelDef): WidgetTypeEntry {
  const entry: WidgetTypeEntry = {
    type: CHANNEL_TYPE_PREFIX + id,
    name: { en: label, pt: labelPt },
    description: { en: description, pt: description },
    renderer: kind === "enum" ? "status" : "number",
    icon: "Hash",
    defaultSize: { width: 220, height: 120 },
    defaultConfig: { channel: id },
    keywords: [id],
  };
  switch (kind) {
    case "bool":
      return {
        ...entry,
        renderer: "led",
        icon: "Lightbulb",
        defaultSize: { width: 170, height: 110 },
        defaultConfig: { channel: id, onColor: /tcs|asm/.test(id) ? "$amber" : "$green" },
      };
    case "text":
      return {
        ...entry,
        defaultSize: { width: 360, height: 110 },
        defaultConfig: { channel: id, valueScale: 0.5 },
      };
    default:
      return entry;
  }
}

export function channelTypes(builtIn: readonly WidgetType[]): WidgetType[] {
  const covered = new Set(
    builtIn
      .filter(({ renderer }) => PLAIN_RENDERERS.includes(renderer))
      .map(({ defaultConfig }) => defaultConfig.channel),
  );
  return CHANNELS.filter(({ id }) => !covered.has(id)).flatMap((channel) =>
    inCategory(categoryOf(channel), [entryFor(channel)]),
  );
}
