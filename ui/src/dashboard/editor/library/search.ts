/** Finding widget types by what the user types, in either language. */
import { pick } from "@/i18n";
import { bindingOf } from "../../widgets/binding";
import { CATEGORY_NAMES } from "../../widgets/catalogue/categories";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import { WIDGET_TYPES } from "../../widgets/registry";

const CHANNEL_TYPE_PREFIX = "ch:";

function searchTextOf(type: WidgetType): string {
  const parts = [
    type.type,
    type.name.en,
    type.name.pt,
    type.category,
    CATEGORY_NAMES[type.category].pt,
    type.description.en,
    type.description.pt,
    ...(type.keywords ?? []),
    ...bindingOf(type).channels,
  ];
  return parts
    .join(" ")
    .toLowerCase()
    .replaceAll("tyre", "tyre tire pneu")
    .replaceAll("pneu", "pneu tyre tire");
}

const searchTexts = new Map<WidgetType, string>();

function searchText(type: WidgetType): string {
  let text = searchTexts.get(type);
  if (text === undefined) {
    text = searchTextOf(type);
    searchTexts.set(type, text);
  }
  return text;
}

/**
 * The visible types that hold every word of the query. Dedicated widgets come before those made
 * from single channels, and among each, names holding the whole query first.
 */
export function searchWidgetTypes(
  query: string,
  language: string,
  types: readonly WidgetType[] = WIDGET_TYPES,
): WidgetType[] {
  const wanted = query.trim().toLowerCase();
  const visible = types.filter((type) => !type.hidden);
  if (wanted === "") {
    return visible;
  }
  const words = wanted.split(/\s+/).map((word) => (word === "tire" ? "tyre" : word));
  const rank = (type: WidgetType) =>
    (type.type.startsWith(CHANNEL_TYPE_PREFIX) ? 2 : 0) +
    (pick(type.name, language).toLowerCase().includes(wanted) ? 0 : 1);
  return visible
    .filter((type) => words.every((word) => searchText(type).includes(word)))
    .map((type, order) => ({ type, order, rank: rank(type) }))
    .sort((a, b) => a.rank - b.rank || a.order - b.order)
    .map(({ type }) => type);
}
