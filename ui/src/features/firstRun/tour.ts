import { clamp } from "@/base/numbers";
import type { Page } from "@/state/navigation";

interface TourStep {
  /** Its texts are `tour.<id>.title` and `tour.<id>.body`. */
  id: "intro" | "connection" | "status" | "replay" | Exclude<Page, "settings" | "inspector">;
  page?: Page;
  /** The `data-tour` attribute of the element to point at. */
  target?: string;
}

export const TOUR_STEPS: readonly TourStep[] = [
  { id: "intro" },
  { id: "dashboard", page: "dashboard" },
  { id: "editor", page: "editor", target: "nav-editor" },
  { id: "sessions", page: "sessions", target: "nav-sessions" },
  { id: "analysis", page: "analysis", target: "nav-analysis" },
  { id: "tools", page: "tools", target: "nav-tools" },
  { id: "tracks", page: "tracks", target: "nav-tracks" },
  { id: "engineer", page: "engineer", target: "nav-engineer" },
  { id: "online", page: "online", target: "nav-online" },
  { id: "connection", page: "settings", target: "connection" },
  { id: "status", page: "settings", target: "status" },
  { id: "replay", page: "settings", target: "tour-replay" },
];

export interface Size {
  width: number;
  height: number;
}

export interface Box extends Size {
  left: number;
  top: number;
}

const RING_GAP_PX = 6;
const SPACING_PX = 12;
const MARGIN_PX = 12;
/** The card's width in the style sheet, and how narrow it may become to stand beside a target. */
const CARD_WIDTH_PX = 360;
const NARROWEST_CARD_PX = 260;

function visibleElement(target: string): Element | undefined {
  return [...document.querySelectorAll(`[data-tour="${target}"]`)].find((element) => {
    const { width, height } = element.getBoundingClientRect();
    return width > 0 && height > 0;
  });
}

/** On a narrow screen some pages have no button of their own and sit behind "more". */
export function findTarget(target: string): Element | undefined {
  return (
    visibleElement(target) ?? (target.startsWith("nav-") ? visibleElement("nav-more") : undefined)
  );
}

export function ringAround(element: Element): Box {
  const { left, top, width, height } = element.getBoundingClientRect();
  return {
    left: Math.round(left) - RING_GAP_PX,
    top: Math.round(top) - RING_GAP_PX,
    width: Math.round(width) + 2 * RING_GAP_PX,
    height: Math.round(height) + 2 * RING_GAP_PX,
  };
}

function overlap(card: Box, ring: Box): number {
  const across =
    Math.min(card.left + card.width, ring.left + ring.width) - Math.max(card.left, ring.left);
  const down =
    Math.min(card.top + card.height, ring.top + ring.height) - Math.max(card.top, ring.top);
  return Math.max(0, across) * Math.max(0, down);
}

/**
 * Under the ring, else over it, else at the bottom of the window; without one, in the middle. At
 * the bottom the card stands beside the ring, narrowed to the room there when it has to be, so it
 * never sits on the controls it points at; with no such room, it goes where it hides the least.
 * A `width` is given only for a narrowed card; `card` is its size as drawn.
 */
export function placeCard(
  ring: Box | null,
  card: Size,
  window: Size,
): { left: number; top: number; width?: number } {
  if (!ring) {
    return {
      left: Math.max(MARGIN_PX, (window.width - card.width) / 2),
      top: Math.max(MARGIN_PX, (window.height - card.height) / 2),
    };
  }
  const lowest = window.height - card.height - MARGIN_PX;
  const below = ring.top + ring.height + SPACING_PX;
  const above = ring.top - SPACING_PX - card.height;
  const inside = (left: number) => clamp(left, MARGIN_PX, window.width - card.width - MARGIN_PX);
  const centred = inside(ring.left + (ring.width - card.width) / 2);
  if (below <= lowest) {
    return { left: centred, top: below };
  }
  if (above >= MARGIN_PX) {
    return { left: centred, top: above };
  }
  const top = Math.max(MARGIN_PX, lowest);
  const roomLeft = ring.left - SPACING_PX - MARGIN_PX;
  const roomRight = window.width - (ring.left + ring.width) - SPACING_PX - MARGIN_PX;
  const room = Math.max(roomLeft, roomRight);
  if (room >= NARROWEST_CARD_PX) {
    const width = Math.min(CARD_WIDTH_PX, room);
    const left =
      roomLeft >= roomRight ? ring.left - SPACING_PX - width : ring.left + ring.width + SPACING_PX;
    return width < CARD_WIDTH_PX ? { left, top, width } : { left, top };
  }
  const hidden = (left: number) => overlap({ ...card, left, top }, ring);
  const sides = [
    inside(ring.left - SPACING_PX - card.width),
    inside(ring.left + ring.width + SPACING_PX),
  ];
  const left = sides.reduce((best, side) => (hidden(side) < hidden(best) ? side : best), centred);
  return { left, top };
}
