import { useLayoutEffect, useState, type RefObject } from "react";
import { isUserScroll, USER_SCROLL_EVENTS, watchFingers } from "./userScroll";

/** A new one at each press, so that choosing the same section again starts over. */
interface Choice {
  id: string;
}

/** What the user last pressed, typed in or moved the focus to. */
interface Touched {
  element: Element;
  /** The section it lies in, if any, and that section's height when last measured. */
  section: HTMLElement | null;
  height: number;
}

interface Sight {
  top: number;
  bottom: number;
}

const heightOf = (element: Element) => element.getBoundingClientRect().height;

/** The visible part of a scrolling box, in the window's coordinates. */
function sightOf(page: HTMLElement): Sight {
  const top = page.getBoundingClientRect().top + page.clientTop;
  return { top, bottom: top + page.clientHeight };
}

function isInSight(element: Element, sight: Sight) {
  const { top, bottom } = element.getBoundingClientRect();
  return bottom > sight.top && top < sight.bottom;
}

/** How far of a scroll by `shift` (down when positive) keeps `element` in sight, if it is. */
function keepingInSight(shift: number, element: Element | undefined, sight: Sight) {
  if (!element?.isConnected || !isInSight(element, sight)) {
    return shift;
  }
  const { top, bottom } = element.getBoundingClientRect();
  return shift > 0
    ? Math.min(shift, Math.max(0, top - sight.top))
    : Math.max(shift, Math.min(0, bottom - sight.bottom));
}

/**
 * The section that the user chose in the index, held where the choice scrolled it (at the top, or
 * as high as the page goes) until the user scrolls on.
 *
 * What grows or shrinks above it by itself, as data arrives or as a setting adds a section, is
 * made up for by scrolling the page, though never so far that what the user last touched leaves
 * the screen. What the user opens, closes or changes above it is theirs and moves it as on any
 * page; a choice pushed out of sight that way gives way, as does one that Tab leaves out of sight
 * on its way to the focus, and one whose section is no longer among the `shown`.
 *
 * `grid` holds the sections, each marked with `data-section`, inside the scrolling `.page`.
 * Touches inside `index`, which does not scroll with the page, are no work on the page.
 */
export function useChosenSection(
  grid: RefObject<HTMLElement | null>,
  index: RefObject<HTMLElement | null>,
  shown: readonly string[],
) {
  const [choice, setChoice] = useState<Choice>();
  if (choice && !shown.includes(choice.id)) {
    setChoice(undefined);
  }

  useLayoutEffect(() => {
    const box = grid.current;
    const page = box?.closest<HTMLElement>(".page");
    const held = box?.querySelector<HTMLElement>(`[data-section="${choice?.id}"]`);
    if (!box || !page || !held) {
      return;
    }
    const letGo = () => setChoice(undefined);
    const room = parseFloat(getComputedStyle(held).scrollMarginTop) || 0;
    // Where it lies in the grid, which no scroll changes.
    const offsetOf = () => held.getBoundingClientRect().top - box.getBoundingClientRect().top;
    let offset = offsetOf();
    /** How far below the top the user's own changes have left it. */
    let lift = 0;
    /** How far the page has scrolled to hold it, which no finger did. */
    let scrolled = 0;
    let touched: Touched | undefined;

    const grownByUser = () => {
      const section = touched?.section;
      if (!touched || !section?.isConnected) {
        return 0;
      }
      const height = heightOf(section);
      const grown = height - touched.height;
      touched.height = height;
      const above = section.compareDocumentPosition(held) & Node.DOCUMENT_POSITION_FOLLOWING;
      return above ? grown : 0;
    };

    const hold = () => {
      const grown = grownByUser();
      const now = offsetOf();
      if (Math.abs(now - offset) < 0.5) {
        return;
      }
      offset = now;
      const sight = sightOf(page);
      const place = held.getBoundingClientRect().top - sight.top - room;
      if (Math.abs(grown) >= 0.5) {
        lift = Math.max(0, place);
        if (!isInSight(held, sight)) {
          letGo();
        }
        return;
      }
      const reach = page.scrollHeight - page.clientHeight;
      const wanted = Math.min(Math.max(place - lift, -page.scrollTop), reach - page.scrollTop);
      const shift = keepingInSight(wanted, touched?.element, sight);
      if (shift !== wanted) {
        lift = Math.max(0, place - shift);
      }
      const before = page.scrollTop;
      page.scrollTop = before + shift;
      scrolled += page.scrollTop - before;
    };

    const touch = ({ target }: Event) => {
      if (!(target instanceof Element) || index.current?.contains(target)) {
        return;
      }
      const section = target.closest<HTMLElement>("[data-section]");
      const height =
        section === touched?.section ? touched.height : section ? heightOf(section) : 0;
      touched = { element: target, section, height };
    };

    const listening = new AbortController();
    const { signal } = listening;
    // A click too: a reader of the screen presses without a pointer.
    for (const type of ["pointerdown", "keydown", "focusin", "click"]) {
      page.addEventListener(type, touch, { capture: true, passive: true, signal });
    }
    const scrollsOn = (event: Event) => isUserScroll(event) && letGo();
    for (const type of USER_SCROLL_EVENTS) {
      window.addEventListener(type, scrollsOn, { passive: true, signal });
    }
    watchFingers(page, () => scrolled, letGo, signal);
    // Tab scrolls the page to the focus it moves, in one engine several frames later: a scroll
    // after it that takes the choice out of sight is the user's. So is a focus that Tab moves
    // while the choice is out of sight, as it is while the page still glides towards it: the
    // focus stops that glide, in another engine, with no scroll of its own where it lands.
    let tabbed = false;
    const pressed = (event: Event) => {
      tabbed = event instanceof KeyboardEvent && event.key === "Tab";
    };
    const followsFocus = () => {
      if (tabbed && !isInSight(held, sightOf(page))) {
        letGo();
      }
    };
    const focusMoved = ({ target }: Event) => {
      const leaves = target instanceof Node && !held.contains(target);
      if (leaves && !index.current?.contains(target)) {
        followsFocus();
      }
    };
    window.addEventListener("keydown", pressed, { passive: true, signal });
    window.addEventListener("pointerdown", pressed, { passive: true, signal });
    page.addEventListener("scroll", followsFocus, { passive: true, signal });
    page.addEventListener("focusin", focusMoved, { passive: true, signal });

    // Follows the sections present: one that a setting adds above changes the grid's height.
    const watched = new Set<Element>();
    const watchEach = () => {
      for (const each of [box, ...box.children]) {
        if (!watched.has(each)) {
          watched.add(each);
          resized.observe(each);
        }
      }
    };
    const resized = new ResizeObserver(() => {
      hold();
      watchEach();
    });
    watchEach();
    return () => {
      listening.abort();
      resized.disconnect();
    };
  }, [grid, index, choice]);

  return [choice?.id, (id: string) => setChoice({ id })] as const;
}
