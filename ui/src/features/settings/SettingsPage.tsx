import { Fragment, useLayoutEffect, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { searchForm } from "@/base/search";
import {
  Button,
  Card,
  ControlledSection,
  EmptyState,
  Page,
  recallSectionOpen,
  rememberSectionOpen,
  tipAttributes,
} from "@/controls";
import { showTourStep } from "@/features/firstRun/progress";
import { BugReportButton } from "@/features/support/BugReportButton";
import { useT } from "@/i18n";
import { ownPanePage } from "@/platform/paneMarker";
import { useSettings } from "@/settings/store";
import { settingsGroups, type SettingsSection } from "./sections";
import { SettingsIndex } from "./SettingsIndex";
import { SettingToggle } from "./SettingToggle";
import "./SettingsPage.css";

function PageActions() {
  const t = useT();
  return (
    <>
      <SettingToggle setting="technical" label="settings.technical" tip="settings.technicalTip" />
      {/* Only the main window gives the tour. */}
      {ownPanePage() === null && (
        <Button
          icon="Sparkles"
          tip={t("tour.replayTip")}
          data-tour="tour-replay"
          onClick={() => showTourStep(0)}
        >
          {t("tour.replayButton")}
        </Button>
      )}
      <BugReportButton screen="settings" />
    </>
  );
}

interface SectionCardProps {
  section: SettingsSection;
  open: boolean;
  onOpenChange(open: boolean): void;
}

function SectionCard({ section, ...state }: SectionCardProps) {
  const t = useT();
  const { id, title, tip, Body } = section;
  return section.open === "always" ? (
    <Card className="panel-section">
      <h3 className="panel-title" {...tipAttributes(tip && t(tip))}>
        {t(title)}
      </h3>
      <div className="panel-body">
        <Body />
      </div>
    </Card>
  ) : (
    <ControlledSection className="card" title={t(title)} tip={tip && t(tip)} tourId={id} {...state}>
      <Body />
    </ControlledSection>
  );
}

export function SettingsPage() {
  const t = useT();
  const technical = useSettings((settings) => settings.technical);
  const groups = useMemo(() => settingsGroups(technical), [technical]);
  const grid = useRef<HTMLDivElement>(null);
  const [query, setQuery] = useState("");
  const [opened, setOpened] = useState<Record<string, boolean>>({});
  /** The sections that the query found; null without a query. */
  const [found, setFound] = useState<{ query: string; ids: string[] } | null>(null);

  const wanted = searchForm(query.trim());
  // A closed section has no text to search, so for one render, never painted, all are open.
  const searching = wanted !== "" && found?.query !== wanted;
  useLayoutEffect(() => {
    if (!wanted) {
      return setFound(null);
    }
    if (searching) {
      const cards = [...(grid.current?.querySelectorAll<HTMLElement>("[data-section]") ?? [])];
      const ids = cards
        .filter((card) => searchForm(card.textContent).includes(wanted))
        .flatMap((card) => card.dataset.section ?? []);
      setFound({ query: wanted, ids });
      setOpened((before) => ({ ...before, ...Object.fromEntries(ids.map((id) => [id, true])) }));
    }
  }, [wanted, searching]);

  const isShown = ({ id }: SettingsSection) => !found || found.ids.includes(id);
  const isOpen = ({ id, open }: SettingsSection) =>
    opened[id] ?? recallSectionOpen(id) ?? Boolean(open);

  function setOpen(id: string, open: boolean) {
    rememberSectionOpen(id, open);
    setOpened((before) => ({ ...before, [id]: open }));
  }

  function reveal(id: string) {
    flushSync(() => setOpen(id, true));
    grid.current
      ?.querySelector(`[data-section="${id}"]`)
      ?.scrollIntoView({ block: "start", behavior: "smooth" });
  }

  const listed = groups
    .map((group) => ({ ...group, sections: group.sections.filter(isShown) }))
    .filter(({ sections }) => sections.length > 0);

  return (
    <Page className="settings-page" title={t("settings.title")} actions={<PageActions />}>
      <div className="settings-columns">
        <SettingsIndex
          groups={listed}
          grid={grid}
          query={query}
          onQueryChange={setQuery}
          onChoose={reveal}
        />
        <div ref={grid} className="settings-grid">
          {found?.ids.length === 0 && <EmptyState icon="Search" text={t("settings.noMatch")} />}
          {groups.map(({ title, sections }) => (
            <Fragment key={title}>
              <h2 hidden={!sections.some(isShown)}>{t(title)}</h2>
              {sections.map((section) => (
                <div key={section.id} data-section={section.id} hidden={!isShown(section)}>
                  <SectionCard
                    section={section}
                    open={searching || isOpen(section)}
                    onOpenChange={(open) => setOpen(section.id, open)}
                  />
                </div>
              ))}
            </Fragment>
          ))}
        </div>
      </div>
    </Page>
  );
}
