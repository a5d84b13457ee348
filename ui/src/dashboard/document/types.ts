/**
 * The dashboard document of one game, exactly as it is stored. Documents are immutable values:
 * every operation builds a new one and shares what it did not change.
 */
import type { Rect, Size } from "@/boxes/rect";

export const SCHEMA_VERSION = 1;

/** The two overlays follow the four screens that the viewer cycles through. */
export const GAME_OVERLAY_SCREEN = 4;
export const STREAM_OVERLAY_SCREEN = 5;
export const SCREEN_COUNT = 6;

export const GROUP_TYPE = "group";
export const SCREEN_FILE_KIND = "gt7-dashboard-screen";

export type { Rect, Size };

/** Rectangles by node id. */
export type RectMap = ReadonlyMap<string, Rect>;

export const FRAME_MODES = ["off", "accent", "category"] as const;
export type FrameMode = (typeof FRAME_MODES)[number];

export interface DocumentTheme {
  preset: string;
  border: FrameMode;
  /** Frame colour in mode "accent"; empty means the palette's accent. */
  borderColor: string;
  borderWidth: number;
}

export const OPERATORS = [">", ">=", "<", "<=", "==", "!=", "between", "true", "false"] as const;
export type Operator = (typeof OPERATORS)[number];

/** A test on a channel, in the units the driver sees. Shared by widget rules and alerts. */
export interface Condition {
  channel: string;
  op: Operator;
  value: number;
  value2: number;
  /** Compare with this channel instead of `value`. */
  valueChannel?: string;
  abs?: boolean;
}

export interface RuleActions {
  textColor?: string;
  background?: string;
  borderColor?: string;
  opacity?: number;
  flash?: boolean;
  pulse?: boolean;
  hide?: boolean;
  show?: boolean;
}

export interface WidgetRule extends Condition {
  id: string;
  enabled: boolean;
  actions: RuleActions;
}

export interface DashboardAlert extends Condition {
  id: string;
  name: string;
  enabled: boolean;
  message: string;
  severity: "warning" | "critical";
  sound: boolean;
  /** Seconds the banner stays, at first and at each new lap; absent or 0 keeps it up. */
  showSec?: number;
}

export interface WidgetStyle {
  fontFamily: string;
  /** Null lets the renderer size the text to the widget. */
  fontSize: number | null;
  fontWeight: number;
  letterSpacing: number;
  lineHeight: number;
  textAlign: "left" | "center" | "right";
  textTransform: "none" | "uppercase" | "lowercase";
  textColor: string;
  valueColor: string;
  labelColor: string;
  background: string;
  backgroundOpacity: number;
  borderColor: string;
  borderWidth: number;
  borderRadius: number;
  shadow: number;
  glow: number;
  glowColor: string;
  padding: number;
  opacity: number;
}

export interface ValueOptions {
  /** Unit override such as "mph"; empty follows the settings. */
  unit: string;
  decimals: number | null;
  prefix: string;
  suffix: string;
  hideLabel: boolean;
  hideUnit: boolean;
  /** Empty shows the channel's own label. */
  label: string;
}

export interface WidgetBehavior {
  smoothing: "off" | "low" | "medium" | "high";
  animation: "none" | "smooth";
  refreshHz: number;
  unavailable: "dash" | "hide" | "placeholder";
  placeholderText: string;
}

/** A renderer's options. Unchecked here: each property sheet checks its own when it reads them. */
export type WidgetConfig = Record<string, unknown>;

export interface WidgetNode extends Rect {
  id: string;
  type: string;
  name: string;
  /** Degrees, clockwise. */
  rotation: number;
  zIndex: number;
  locked: boolean;
  hidden: boolean;
  parentId: string | null;
  config: WidgetConfig;
  style: Partial<WidgetStyle>;
  value: Partial<ValueOptions>;
  behavior: Partial<WidgetBehavior>;
  rules: WidgetRule[];
}

export interface AltRect extends Rect {
  hidden?: boolean;
}

/** The user's own arrangement for the other orientation, by node id, on the swapped canvas. */
export type AltLayout = Record<string, AltRect>;

export interface DashboardScreen {
  id: string;
  name: string;
  nodes: WidgetNode[];
  /** A colour, "transparent", or empty for the theme's screen colour. */
  background: string;
  templateId: string;
  alt?: AltLayout;
}

export interface CarProfile {
  carCode: number;
  screens: DashboardScreen[];
}

export interface DashboardDocument {
  schemaVersion: typeof SCHEMA_VERSION;
  name: string;
  canvas: Size;
  theme?: DocumentTheme;
  screens: DashboardScreen[];
  alerts: DashboardAlert[];
  profiles: CarProfile[];
  /** Unix milliseconds of the last change. */
  updatedAt: number;
}

/** One screen exported on its own. */
export interface ScreenFile {
  schemaVersion: typeof SCHEMA_VERSION;
  kind: typeof SCREEN_FILE_KIND;
  canvas: Size;
  screen: DashboardScreen;
}
