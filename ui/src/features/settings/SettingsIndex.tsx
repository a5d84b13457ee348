import { Fragment, useEffect, useRef, useState, type RefObject } from "react";
import { Hint, SearchInput } from "@/controls";
import { useT } from "@/i18n";
import type { SettingsGroup } from "./sections";
import { useChosenSection } from "./useChosenSection";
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
  const index = useRef<HTMLElement>(null);
  const [inView, setInView] = useState<string>();
  const shown = groups.flatMap(({ sections }) => sections.map(({ id }) => id));
  const listedIds = shown.join();
  const [chosen, hold] = useChosenSection(grid, index, shown);
  // Until the page next tells what is read, the section last read may be one the search hid.
  const marked = chosen ?? (inView && shown.includes(inView) ? inView : shown[0]);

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

  function choose(id: string) {
    hold(id);
    onChoose(id);
  }

  return (
    <aside ref={index} className="settings-index">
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
                aria-current={id === marked}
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
