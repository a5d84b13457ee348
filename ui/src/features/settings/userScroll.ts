/** The keys with which a page scrolls when nothing focused takes them. */
const SCROLL_KEYS = new Set(["ArrowUp", "ArrowDown", "PageUp", "PageDown", "Home", "End", " "]);
/** Inputs that a key presses or opens, and that leave the arrows and Page keys to the page. */
const PRESSED_INPUTS = ["checkbox", "button", "submit", "reset", "color", "file", "image"];
/** Where those keys edit or choose. */
const TAKES_KEYS = [
  `input${PRESSED_INPUTS.map((type) => `:not([type='${type}'])`).join("")}`,
  "textarea",
  "select",
  "[contenteditable]:not([contenteditable='false'])",
].join(", ");
/** Where Space presses rather than scrolls. */
const TAKES_SPACE =
  "input, button, a[href], summary, [role='button'], [role='switch'], [role='checkbox']";

function scrollsByKey(event: KeyboardEvent, target: Element | null) {
  if (event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) {
    return false;
  }
  if (!SCROLL_KEYS.has(event.key) || target?.closest(TAKES_KEYS)) {
    return false;
  }
  return !(event.key === " " && target?.closest(TAKES_SPACE));
}

/** A press on a scroll bar lands on the scrolling box itself, past the width of its content. */
function pressesScrollBar(event: MouseEvent, target: Element | null) {
  if (!target || target.scrollHeight <= target.clientHeight) {
    return false;
  }
  const box = target.getBoundingClientRect();
  return event.clientX >= box.left + target.clientLeft + target.clientWidth;
}

/**
 * Whether an input event (wheel, pointerdown or keydown, seen once it has bubbled) is the user
 * scrolling on, rather than a click or a key that works inside the page. A finger tells nothing
 * by its events alone: see watchFingers().
 */
export function isUserScroll(event: Event) {
  const target = event.target instanceof Element ? event.target : null;
  switch (event.type) {
    case "wheel":
      return true;
    case "keydown":
      return scrollsByKey(event as KeyboardEvent, target);
    case "pointerdown":
      return pressesScrollBar(event as MouseEvent, target);
    default:
      return false;
  }
}

/** The events that isUserScroll() tells apart. */
export const USER_SCROLL_EVENTS = ["wheel", "pointerdown", "keydown"] as const;

const TOUCH_EVENTS = ["touchstart", "touchmove", "touchend", "touchcancel"] as const;

/**
 * Calls `onScroll` when a finger scrolls `page`. A finger dragged along a slider moves its thumb,
 * and across it scrolls the page: which one happened shows only in the page, so the page is
 * watched, not the finger. `ownScroll` is how far the program has scrolled the page itself.
 */
export function watchFingers(
  page: Element,
  ownScroll: () => number,
  onScroll: () => void,
  signal: AbortSignal,
) {
  const place = () => page.scrollTop - ownScroll();
  let placeAtStart: number | undefined;
  const follow = ({ type }: TouchEvent) => {
    if (type === "touchstart") {
      placeAtStart ??= place();
      return;
    }
    if (placeAtStart !== undefined && Math.abs(place() - placeAtStart) >= 1) {
      onScroll();
    }
    if (type !== "touchmove") {
      placeAtStart = undefined;
    }
  };
  for (const type of TOUCH_EVENTS) {
    window.addEventListener(type, follow, { passive: true, signal });
  }
}
