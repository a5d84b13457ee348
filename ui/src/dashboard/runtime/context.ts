import { createContext, use } from "react";
import type { Units } from "@/telemetry/units";
import type {
  Size,
  ValueOptions,
  WidgetBehavior,
  WidgetNode,
  WidgetStyle,
} from "../document/types";
import type { DashboardTheme, Palette } from "../theme/palette";

/** What a screen is drawn with. Keep its identity between renders: see `useRenderContext`. */
export interface RenderContext {
  units: Units;
  language: string;
  theme: DashboardTheme;
  /** In the editor nothing is ever hidden, and what a widget lacks is pointed out. */
  editor: boolean;
  /** Multiplies the opacity of every widget's background, for overlays. */
  backgroundScale: number;
  /** How much the screen is enlarged as a whole, so that canvases stay sharp. */
  zoom: number;
}

/** What a renderer knows about its widget besides its options. Lengths are canvas pixels. */
export interface WidgetContext extends RenderContext {
  palette: Palette;
  size: Size;
  /** The size without border and padding. */
  inner: Size;
  style: WidgetStyle;
  value: ValueOptions;
  behavior: WidgetBehavior;
}

const DEFAULT_VALUE_OPTIONS: ValueOptions = {
  unit: "",
  decimals: null,
  prefix: "",
  suffix: "",
  hideLabel: false,
  hideUnit: false,
  label: "",
};

const DEFAULT_BEHAVIOR: WidgetBehavior = {
  smoothing: "off",
  animation: "none",
  refreshHz: 60,
  unavailable: "dash",
  placeholderText: "",
};

export function valueOptionsOf(node: WidgetNode): ValueOptions {
  return { ...DEFAULT_VALUE_OPTIONS, ...node.value };
}

export function behaviorOf(node: WidgetNode): WidgetBehavior {
  return { ...DEFAULT_BEHAVIOR, ...node.behavior };
}

export const CurrentWidget = createContext<WidgetContext | null>(null);

export function useWidget(): WidgetContext {
  const widget = use(CurrentWidget);
  if (!widget) {
    throw new Error("a renderer must be drawn by a WidgetHost");
  }
  return widget;
}

/** The style's font size, else the smaller of a share of the widget's height and of its width. */
export function useFontSize(heightShare: number, widthShare: number): number {
  const { style, size } = useWidget();
  return style.fontSize ?? Math.min(size.height * heightShare, size.width * widthShare);
}
