import { Fragment, useEffect, useState, type RefObject } from "react";
import { Hint, SearchInput } from "@/controls";
import { useT } from "@/i18n";
import type { SettingsGroup } from "./sections";
import "./SettingsIndex.css";

/**
 * The top 30 % of the page's visible area, below the room that a section scrolled to the top keeps
 * above it: the last pixels of the section before are not what the user is reading.
 */
function readingArea(card: Element): string {
  const room = parseFloat(getComputedStyle(card).scrollMarginTop) || 0;
  return `${-Math.ceil(room)}px 0px -70% 0px`;
}

/** The section that the user chose, kept at the top while what is above it grows or shrinks. */
function useKeptAtTop(grid: RefObject<HTMLElement | null>, chosen: string | undefined) {
  useEffect(() => {
    const cards = [...(grid.current?.querySelectorAll<HTMLElement>("[data-section]") ?? [])];
    const card = cards.find(({ dataset }) => dataset.section === chosen);
    if (!card) {
      return;
    }
    const heights = new Map<Element, number>();
    const observer = new ResizeObserver((changes) => {
      let moved = false;
      for (const { target, contentRect } of changes) {
        moved ||= heights.has(target) && heights.get(target) !== contentRect.height;
        heights.set(target, contentRect.height);
      }
      if (moved) {
        card.scrollIntoView({ block: "start" });
      }
    });
    cards.forEach((each) => observer.observe(each));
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
    const [first] = cards;
    if (!first) {
      return;
    }
    const visible = new Map<Element, boolean>();
    const observer = new IntersectionObserver(
      (changes) => {
        changes.forEach(({ target, isIntersecting }) => visible.set(target, isIntersecting));
        const topmost = cards.find((card) => visible.get(card));
        setInView((before) => topmost?.dataset.section ?? before);
      },
      // The page scrolls, not the window: its top bar is no part of what is read.
      { root: first.closest(".page"), rootMargin: readingArea(first) },
    );
    cards.forEach((card) => observer.observe(card));
    return () => observer.disconnect();
  }, [grid, listedIds]);
  useKeptAtTop(grid, chosen);

  // The last sections never reach the top, so a choice holds until the user scrolls on.
  useEffect(() => {
    const listening = new AbortController();
    for (const type of ["wheel", "touchmove", "pointerdown", "keydown"]) {
      window.addEventListener(type, () => setChosen(undefined), {
        passive: true,
        signal: listening.signal,
      });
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
