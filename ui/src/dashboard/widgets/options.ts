/**
 * A renderer declares each of its options once. The declaration gives the editor its field, and
 * gives the renderer a checked value: of the right type, inside its range, with tokens resolved.
 */
import { clamp, isFiniteNumber } from "@/base/numbers";
import type { TextPair } from "@/i18n";
import type { ChannelKind } from "@/telemetry/registry";
import { isImageDataUrl } from "../document/schema";
import type { WidgetConfig } from "../document/types";
import { resolveToken, resolveTokens, type Palette } from "../theme/palette";

export interface PropertyField {
  /** The key in the node's `config`. */
  key: string;
  label: TextPair;
  type:
    | "channel"
    | "channels"
    | "color"
    | "colors"
    | "bool"
    | "number"
    | "text"
    | "textarea"
    | "select"
    | "image";
  /** What the renderer uses when neither the node nor its type sets the option. */
  fallback: unknown;
  kinds?: readonly ChannelKind[];
  maxItems?: number;
  min?: number;
  max?: number;
  step?: number;
  options?: readonly { value: string | number; label: TextPair }[];
  /** The field is shown only while another option has one of these values. */
  when?: { key: string; values: readonly unknown[] };
}

export interface Option<T> {
  /** Absent for an option that documents may set but the editor does not offer. */
  field?: Omit<PropertyField, "key">;
  read(stored: unknown, palette: Palette): T;
}

export type OptionTable = Record<string, Option<unknown>>;

/** The values that a renderer with this table of options receives as its properties. */
export type Options<Table extends OptionTable> = {
  [Key in keyof Table]: ReturnType<Table[Key]["read"]>;
};

type Choice = readonly [value: string | number, label: TextPair];

function field(
  type: PropertyField["type"],
  label: TextPair,
  fallback: unknown,
  details: Partial<PropertyField> = {},
): Omit<PropertyField, "key"> {
  return { type, label, fallback, ...details };
}

function textOr(stored: unknown, fallback: string): string {
  return typeof stored === "string" ? stored : fallback;
}

function textsOr(
  stored: unknown,
  fallback: readonly string[],
  maxItems: number,
): readonly string[] {
  return Array.isArray(stored) && stored.length > 0
    ? stored.slice(0, maxItems).map((entry) => textOr(entry, ""))
    : fallback;
}

/** With a null fallback the renderer decides. */
export function bool<Fallback extends boolean | null>(
  label: TextPair,
  fallback: Fallback,
): Option<boolean | Fallback> {
  return {
    field: field("bool", label, fallback),
    read: (stored) => (typeof stored === "boolean" ? stored : fallback),
  };
}

/** With a null fallback the option may stay empty. */
export function number<Fallback extends number | null>(
  label: TextPair,
  fallback: Fallback,
  range: Pick<PropertyField, "min" | "max" | "step"> = {},
): Option<number | Fallback> {
  const { min = -Infinity, max = Infinity } = range;
  return {
    field: field("number", label, fallback, range),
    read: (stored) => (isFiniteNumber(stored) ? clamp(stored, min, max) : fallback),
  };
}

/** A whole number of things. */
export function count(label: TextPair, fallback: number, min: number, max: number): Option<number> {
  const option = number(label, fallback, { min, max, step: 1 });
  return { ...option, read: (stored, palette) => Math.round(option.read(stored, palette)) };
}

export function text(
  label: TextPair,
  fallback: string,
  type: "text" | "textarea" = "text",
): Option<string> {
  return { field: field(type, label, fallback), read: (stored) => textOr(stored, fallback) };
}

export function select<const Choices extends readonly Choice[]>(
  label: TextPair,
  fallback: Choices[number][0],
  choices: Choices,
): Option<Choices[number][0]> {
  const options = choices.map(([value, label]) => ({ value, label }));
  return {
    field: field("select", label, fallback, { options }),
    read: (stored) =>
      options.find(({ value }) => value === stored || `${value}` === stored)?.value ?? fallback,
  };
}

export function color(label: TextPair, fallback: string): Option<string> {
  return {
    field: field("color", label, fallback),
    read: (stored, palette) => resolveToken(textOr(stored, "") || fallback, palette),
  };
}

export function colors(
  label: TextPair,
  fallback: readonly string[],
  maxItems: number,
): Option<string[]> {
  return {
    field: field("colors", label, fallback, { maxItems }),
    read: (stored, palette) => resolveTokens(textsOr(stored, fallback, maxItems), palette),
  };
}

export function channel(kinds?: readonly ChannelKind[], fallback = ""): Option<string> {
  return {
    field: field("channel", { en: "Data source", pt: "Fonte de dados" }, fallback, { kinds }),
    read: (stored) => textOr(stored, fallback),
  };
}

export function channels(
  label: TextPair,
  fallback: readonly string[],
  kinds?: readonly ChannelKind[],
): Option<readonly string[]> {
  const maxItems = 4;
  return {
    field: field("channels", label, fallback, { kinds, maxItems }),
    read: (stored) => textsOr(stored, fallback, maxItems),
  };
}

/** Only an embedded picture is let through, so a document can never make the page fetch anything. */
export function image(label: TextPair): Option<string> {
  return {
    field: field("image", label, ""),
    read: (stored) => (isImageDataUrl(stored) ? stored : ""),
  };
}

/** Offers the option only while the option `key` has the given value. */
export function when<T>(key: string, value: unknown, option: Option<T>): Option<T> {
  return { ...option, field: option.field && { ...option.field, when: { key, values: [value] } } };
}

/** Lets a document hold a choice that the editor does not offer. */
export function alsoAccepting<const Extra, T>(extra: Extra, option: Option<T>): Option<T | Extra> {
  return {
    ...option,
    read: (stored, palette) => (stored === extra ? extra : option.read(stored, palette)),
  };
}

export function unlisted<T>({ read }: Option<T>): Option<T> {
  return { read };
}

export function fieldsOf(table: OptionTable): PropertyField[] {
  return Object.entries(table).flatMap(([key, option]) =>
    option.field ? [{ key, ...option.field }] : [],
  );
}

/** Each option from the node's config, else from its type's, else the renderer's own fallback. */
export function readOptions<Table extends OptionTable>(
  table: Table,
  config: WidgetConfig,
  typeConfig: WidgetConfig,
  palette: Palette,
): Options<Table> {
  const entries = Object.entries(table).map(([key, option]) => [
    key,
    option.read(config[key] ?? typeConfig[key], palette),
  ]);
  return Object.fromEntries(entries) as Options<Table>;
}
