import { Fragment, useEffect, useLayoutEffect, useState, type RefObject } from "react";
import { Hint, SearchInput } from "@/controls";
import { useT } from "@/i18n";
import type { SettingsGroup } from "./sections";
import { isUserScroll, USER_SCROLL_EVENTS } from "./userScroll";
import "./SettingsIndex.css";

/**
 * The section being read: the topmost one in the top 30 % of the page's visible area, below the
 * room that a section scrolled to the top keeps above it (the last pixels of the section before
 * are not what the user is reading). Measured from the page's own box, which engines do not agree
 * on as an observer's root: one takes its padding in, the other leaves it out.
 */
function sectionBeingRead(cards: HTMLElement[], page: Element, room: number) {
  const box = page.getBoundingClientRect();
  const top = box.top + room;
  const bottom = box.top + box.height * 0.3;
  return cards.find((card) => {
    const place = card.getBoundingClientRect();
    return place.height > 0 && place.bottom > top && place.top < bottom;
  });
}

/**
 * The section that the user chose, kept at the top while what is above it grows or shrinks. The
 * heights are taken when the choice is made: a section that grows before the observer first
 * reports moves the chosen one all the same.
 */
function useKeptAtTop(grid: RefObject<HTMLElement | null>, chosen: string | undefined) {
  useLayoutEffect(() => {
    const cards = [...(grid.current?.querySelectorAll<HTMLElement>("[data-section]") ?? [])];
    const card = cards.find(({ dataset }) => dataset.section === chosen);
    if (!card) {
      return;
    }
    const above = cards.slice(0, cards.indexOf(card));
    const heightOf = (each: Element) => each.getBoundingClientRect().height;
    const heights = new Map(above.map((each) => [each, heightOf(each)]));
    const observer = new ResizeObserver(() => {
      let moved = false;
      for (const [each, height] of heights) {
        const now = heightOf(each);
        moved ||= now !== height;
        heights.set(each, now);
      }
      if (moved) {
        card.scrollIntoView({ block: "start" });
      }
    });
    above.forEach((each) => observer.observe(each));
    return () => observer.disconnect();
  }, [grid, chosen]);
}

interface SettingsIndexProps {
  groups: SettingsGroup[];
  /** Holds the sections, each marked with `data-section`. */
  grid: RefObject<HTMLElement | null>;
  query: string;
  onQueryChange(query: string): void;
  onChoose(sectionId: string): void;
}

export function SettingsIndex({
  groups,
  grid,
  query,
  onQueryChange,
  onChoose,
}: SettingsIndexProps) {
  const t = useT();
  const [inView, setInView] = useState<string>();
  const [chosen, setChosen] = useState<string>();
  const listedIds = groups.flatMap(({ sections }) => sections.map(({ id }) => id)).join();

  useEffect(() => {
    const cards = [...(grid.current?.querySelectorAll<HTMLElement>("[data-section]") ?? [])];
    // The page scrolls, not the window: its top bar is no part of what is read.
    const [first] = cards;
    const page = first?.closest(".page");
    if (!first || !page) {
      return;
    }
    const room = parseFloat(getComputedStyle(first).scrollMarginTop) || 0;
    const follow = () => {
      const read = sectionBeingRead(cards, page, room);
      setInView((before) => read?.dataset.section ?? before);
    };
    follow();
    page.addEventListener("scroll", follow, { passive: true });
    // A section opened, closed or hidden by the search moves those below it without a scroll.
    const resized = new ResizeObserver(follow);
    resized.observe(page);
    cards.forEach((card) => resized.observe(card));
    return () => {
      page.removeEventListener("scroll", follow);
      resized.disconnect();
    };
  }, [grid, listedIds]);
  useKeptAtTop(grid, chosen);

  // The last sections never reach the top, so a choice holds until the user scrolls on: a click
  // or a key that works inside the page keeps it.
  useEffect(() => {
    const listening = new AbortController();
    const letGo = (event: Event) => {
      if (isUserScroll(event)) {
        setChosen(undefined);
      }
    };
    for (const type of USER_SCROLL_EVENTS) {
      window.addEventListener(type, letGo, { passive: true, signal: listening.signal });
    }
    return () => listening.abort();
  }, []);

  function choose(id: string) {
    setChosen(id);
    onChoose(id);
  }

  return (
    <aside className="settings-index">
      <SearchInput value={query} onChange={onQueryChange} placeholder={t("settings.search")} />
      {groups.length === 0 && <Hint>{t("settings.noMatch")}</Hint>}
      <nav aria-label={t("settings.index")}>
        {groups.map(({ title, sections }) => (
          <Fragment key={title}>
            <h3>{t(title)}</h3>
            {sections.map(({ id, title }) => (
              <button
                key={id}
                type="button"
                aria-current={id === (chosen ?? inView)}
                onClick={() => choose(id)}
              >
                {t(title)}
              </button>
            ))}
          </Fragment>
        ))}
      </nav>
    </aside>
  );
}
