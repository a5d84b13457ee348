/**
 * The stored form of a document, read leniently: a bad field takes its default and a bad list entry
 * is dropped, so that one damaged widget never costs the driver the whole dashboard.
 */
import { z } from "zod";
import { newId } from "@/base/ids";
import { DEFAULT_CANVAS, limitCanvas, MIN_NODE_SIZE } from "./geometry";
import { FRAME_MODES, OPERATORS, type Operator, type WidgetConfig } from "./types";

// The content-security policy forbids the code that zod would otherwise generate.
z.config({ jitless: true });

const MAX_TEXT_LENGTH = 20_000;

// Far beyond any real dashboard; they keep a hostile file from freezing the page.
const MAX_NODES_PER_SCREEN = 2000;
const MAX_RULES_PER_NODE = 100;
const MAX_ALERTS = 500;

const FUEL_DEFICIT_SHOW_SEC = 8;

/** Colours that older documents spelled out, and that now follow the theme. */
const STATUS_TOKENS = new Map([
  ["#2fd46b", "$green"],
  ["#ff453a", "$red"],
  ["#ffb020", "$amber"],
  ["#3d8bff", "$blue"],
  ["#bf7bff", "$purple"],
]);

export function isImageDataUrl(src: unknown): src is string {
  return (
    typeof src === "string" &&
    /^data:image\/(png|jpeg|webp|gif|svg\+xml);base64,[A-Za-z0-9+/=\s]+$/.test(src)
  );
}

function toToken<T>(value: T): T | string {
  return (typeof value === "string" && STATUS_TOKENS.get(value.toLowerCase())) || value;
}

function repairConfig(stored: WidgetConfig): WidgetConfig {
  const config = Object.fromEntries(
    Object.entries(stored).map(([key, value]) => [
      key,
      Array.isArray(value) ? value.map(toToken) : toToken(value),
    ]),
  );
  return config.src && !isImageDataUrl(config.src) ? { ...config, src: "" } : config;
}

const text = z.string().max(MAX_TEXT_LENGTH);
const number = z.number();
const flag = z.boolean();
const id = text.min(1).catch(() => newId());
const nodeLength = number.transform((length) => Math.max(MIN_NODE_SIZE, length));

function optional<S extends z.ZodType>(schema: S) {
  return schema.optional().catch(undefined);
}

function withoutUndefined<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;
}

/** An object of overrides: each key is kept when it is sound and left out when it is not. */
function overrides<Shape extends Record<string, z.ZodType>>(shape: Shape) {
  const checks = new Map(Object.entries(shape));
  return z
    .record(z.string(), z.unknown())
    .catch({})
    .transform((stored) => {
      const sound = Object.entries(stored).flatMap(([key, value]) => {
        const read = checks.get(key)?.safeParse(value);
        return read?.success ? [[key, read.data]] : [];
      });
      return Object.fromEntries(sound) as { [Key in keyof Shape]?: z.output<Shape[Key]> };
    });
}

function soundEntries<S extends z.ZodType>(entry: S, limit: number) {
  return z
    .array(z.unknown())
    .catch([])
    .transform((stored) =>
      stored.slice(0, limit).flatMap((value) => {
        const read = entry.safeParse(value);
        return read.success ? [read.data] : [];
      }),
    );
}

function condition(defaultOperator: Operator) {
  return {
    channel: text.catch(""),
    op: z.enum(OPERATORS).catch(defaultOperator),
    value: number.catch(0),
    value2: number.catch(0),
    valueChannel: optional(z.string().max(80)),
    abs: optional(flag),
  };
}

const ruleColor = text.transform((color) => toToken(color));

const rule = z
  .object({
    id,
    enabled: flag.catch(true),
    ...condition(">"),
    actions: overrides({
      textColor: ruleColor,
      background: ruleColor,
      borderColor: ruleColor,
      opacity: number,
      flash: flag,
      pulse: flag,
      hide: flag,
      show: flag,
    }),
  })
  .transform(withoutUndefined);

const style = overrides({
  fontFamily: text,
  fontSize: number.nullable(),
  fontWeight: number,
  letterSpacing: number,
  lineHeight: number,
  textAlign: z.enum(["left", "center", "right"]),
  textTransform: z.enum(["none", "uppercase", "lowercase"]),
  textColor: text,
  valueColor: text,
  labelColor: text,
  background: text,
  backgroundOpacity: number,
  borderColor: text,
  borderWidth: number,
  borderRadius: number,
  shadow: number,
  glow: number,
  glowColor: text,
  padding: number,
  opacity: number,
});

const node = z.object({
  id,
  type: z.string().min(1).max(100),
  name: text.catch(""),
  x: number.catch(0),
  y: number.catch(0),
  width: nodeLength.catch(200),
  height: nodeLength.catch(100),
  rotation: number.catch(0),
  zIndex: number.catch(0),
  locked: flag.catch(false),
  hidden: flag.catch(false),
  parentId: text.nullable().catch(null),
  config: z.record(z.string(), z.unknown()).catch({}).transform(repairConfig),
  style,
  value: overrides({
    unit: text,
    decimals: number.nullable(),
    prefix: text,
    suffix: text,
    hideLabel: flag,
    hideUnit: flag,
    label: text,
  }),
  behavior: overrides({
    smoothing: z.enum(["off", "low", "medium", "high"]),
    animation: z.enum(["none", "smooth"]),
    refreshHz: number,
    unavailable: z.enum(["dash", "hide", "placeholder"]),
    placeholderText: text,
  }),
  rules: soundEntries(rule, MAX_RULES_PER_NODE),
});

export const nodesSchema = soundEntries(node, MAX_NODES_PER_SCREEN);

export const altRectSchema = z
  .object({
    x: number,
    y: number,
    width: nodeLength,
    height: nodeLength,
    hidden: optional(z.literal(true)),
  })
  .transform(withoutUndefined);

export const screenSchema = z.object({
  id,
  name: text.catch(""),
  nodes: nodesSchema,
  background: text.catch(""),
  templateId: text.catch(""),
  alt: z.record(z.string(), z.unknown()).catch({}),
});

const alert = z
  .object({
    id,
    name: text.catch("Alert"),
    enabled: flag.catch(true),
    ...condition("<"),
    message: text.catch(""),
    severity: z.enum(["warning", "critical"]).catch("warning"),
    sound: flag.catch(false),
    showSec: optional(number.min(0).max(120)),
  })
  .transform((read) => {
    const fallback = read.channel === "fuel.surplusLaps" ? FUEL_DEFICIT_SHOW_SEC : undefined;
    return withoutUndefined<typeof read>({ ...read, showSec: read.showSec ?? fallback });
  });

export const canvasSchema = z
  .object({
    width: number.catch(DEFAULT_CANVAS.width),
    height: number.catch(DEFAULT_CANVAS.height),
  })
  .catch(DEFAULT_CANVAS)
  .transform(limitCanvas);

const theme = z.object({
  preset: z.string().max(40).catch("carbon"),
  border: z.enum(FRAME_MODES).catch("off"),
  borderColor: z
    .string()
    .regex(/^#[0-9a-f]{3,8}$/i)
    .catch(""),
  borderWidth: number.min(1).max(12).catch(2),
});

const profile = z.object({ carCode: z.int(), screens: z.array(z.unknown()).catch([]) });

/** Screens stay unread here, because their fall-back names depend on their position. */
export const documentSchema = z.object({
  schemaVersion: z.int(),
  name: text.catch("My Dashboard"),
  canvas: canvasSchema,
  theme: optional(theme),
  screens: z.array(z.unknown()),
  alerts: soundEntries(alert, MAX_ALERTS),
  profiles: soundEntries(profile, Infinity),
  updatedAt: number.catch(0),
});
