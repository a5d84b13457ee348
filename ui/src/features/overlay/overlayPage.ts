/** What an overlay page shows: which screen, or which single widget, and how often it looks again. */
import { clamp } from "@/base/numbers";
import { isGroup, withDescendants } from "@/dashboard/document/tree";
import {
  GAME_OVERLAY_SCREEN,
  type DashboardDocument,
  type DashboardScreen,
  type Size,
} from "@/dashboard/document/types";

const SCREENS = 6;
const MAX_WIDGET_ID = 200;
const LAST_APP_SCREEN = 3;

declare global {
  interface Window {
    /** Set by the shell in the game overlay window. */
    __CORVANE_OVERLAY__?: { screen: number; native: boolean };
  }
}

export interface OverlayPlace {
  /** The game overlay window of the desktop shell. */
  native: boolean;
  phone: boolean;
  /** 1 to 6, as asked for. */
  screen: number | null;
  widget: string | null;
}

export function isOverlayPage(): boolean {
  return new URLSearchParams(location.search).has("overlay") || Boolean(window.__CORVANE_OVERLAY__);
}

export function readOverlayPlace(search: string, native: boolean): OverlayPlace {
  const query = new URLSearchParams(search);
  const screen = Number(query.get("screen") ?? Number.NaN);
  const widget = query.get("widget");
  return {
    native,
    phone: !native && query.has("phone"),
    screen: !native && Number.isInteger(screen) && screen >= 1 && screen <= SCREENS ? screen : null,
    widget: widget && widget.length <= MAX_WIDGET_ID ? widget : null,
  };
}

export function overlayScreenIndex(place: OverlayPlace, lastScreen: number): number {
  if (place.native) {
    return GAME_OVERLAY_SCREEN;
  }
  if (place.screen !== null) {
    return place.screen - 1;
  }
  return Number.isInteger(lastScreen) ? clamp(lastScreen, 0, LAST_APP_SCREEN) : 0;
}

export const reloadIntervalMs = (place: OverlayPlace) => (place.native ? 5000 : 1000);

/** A setting of widget background opacity, limited to 0-1; anything but a number counts as 1. */
export function backgroundScale(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? clamp(value, 0, 1) : 1;
}

export interface OverlayStage {
  screen: DashboardScreen;
  canvas: Size;
}

function cropToWidget(screens: readonly DashboardScreen[], index: number, id: string) {
  const order = [screens[index], ...screens].filter((screen) => screen !== undefined);
  const screen = order.find((candidate) => candidate.nodes.some((node) => node.id === id));
  if (!screen) {
    return null;
  }
  const members = withDescendants(screen.nodes, [id]);
  const nodes = screen.nodes.filter((node) => members.has(node.id));
  const drawn = nodes.filter((node) => !isGroup(node));
  if (drawn.length === 0) {
    return null;
  }
  const left = Math.min(...drawn.map((node) => node.x));
  const top = Math.min(...drawn.map((node) => node.y));
  const right = Math.max(...drawn.map((node) => node.x + node.width));
  const bottom = Math.max(...drawn.map((node) => node.y + node.height));
  const moved = nodes.map((node) => ({ ...node, x: node.x - left, y: node.y - top }));
  return {
    screen: { ...screen, nodes: moved, alt: undefined },
    canvas: {
      width: Math.max(1, Math.round(right - left)),
      height: Math.max(1, Math.round(bottom - top)),
    },
  };
}

/** The screen to draw and its canvas; nothing when the screen or the single widget is not there. */
export function overlayStage(
  doc: DashboardDocument,
  place: OverlayPlace,
  lastScreen: number,
): OverlayStage | null {
  const index = overlayScreenIndex(place, lastScreen);
  if (place.widget !== null) {
    return cropToWidget(doc.screens, index, place.widget);
  }
  const screen = doc.screens[index];
  return screen ? { screen, canvas: doc.canvas } : null;
}

/** The canvas fitted whole into the window, and centred. */
export function fitCanvas(canvas: Size, box: Size) {
  const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
  return {
    scale,
    left: Math.round((box.width - canvas.width * scale) / 2),
    top: Math.round((box.height - canvas.height * scale) / 2),
  };
}
