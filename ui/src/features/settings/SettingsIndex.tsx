import { Fragment, useEffect, useState, type RefObject } from "react";
import { Hint, SearchInput } from "@/controls";
import { useT } from "@/i18n";
import type { SettingsGroup } from "./sections";
import "./SettingsIndex.css";

/** A section is the current one while it is in the top 30 % of the window. */
const READING_AREA = "0px 0px -70% 0px";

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
    const visible = new Map<Element, boolean>();
    const observer = new IntersectionObserver(
      (changes) => {
        changes.forEach(({ target, isIntersecting }) => visible.set(target, isIntersecting));
        const topmost = cards.find((card) => visible.get(card));
        setInView((before) => topmost?.dataset.section ?? before);
      },
      { rootMargin: READING_AREA },
    );
    cards.forEach((card) => observer.observe(card));
    return () => observer.disconnect();
  }, [grid, listedIds]);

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
