import { useState, type Ref } from "react";
import type { SessionCatalogEntry } from "@/bridge/methods/sessions";
import { SESSION_TYPES } from "@/bridge/methods/sessions";
import { Button, Checkbox, DateInput, Field, SearchInput, Select } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { GAMES } from "@/telemetry/games";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { activeFilters, NO_FILTERS, type FilterState } from "./library";

export const MAX_SEARCH = 256;

interface SessionFiltersProps {
  ref?: Ref<HTMLDivElement>;
  filters: FilterState;
  catalog: readonly SessionCatalogEntry[];
  onChange(filters: FilterState): void;
}

function unique<Item>(items: readonly Item[], key: (item: Item) => string | null): Item[] {
  const seen = new Set<string>();
  return items.filter((item) => {
    const id = key(item);
    if (!id || seen.has(id)) {
      return false;
    }
    seen.add(id);
    return true;
  });
}

export function SessionFilters({ ref, filters, catalog, onChange }: SessionFiltersProps) {
  const t = useT();
  const language = useLanguage();
  const technical = useSettings((settings) => settings.technical);
  const count = activeFilters(filters);
  const [unfolded, setUnfolded] = useState(count > 0);
  const open = technical || unfolded;
  const set = (changes: Partial<FilterState>) => onChange({ ...filters, ...changes });
  const ofGame = catalog.filter((entry) => !filters.gameId || entry.gameId === filters.gameId);
  const cars = unique(ofGame, (entry) => entry.carKey);
  const tracks = unique(
    ofGame.filter((entry) => !filters.carKey || entry.carKey === filters.carKey),
    (entry) => entry.trackKey,
  );
  const all = { value: "", label: t("history.all") };
  return (
    <div ref={ref} className="session-filters">
      <div className="row">
        <SearchInput
          value={filters.search}
          placeholder={t("history.searchHint")}
          label={t("history.search")}
          onChange={(search) => set({ search: search.slice(0, MAX_SEARCH) })}
        />
        {!technical && (
          <Button
            icon="Search"
            className={count > 0 ? "on" : undefined}
            aria-expanded={open}
            onClick={() => setUnfolded(!unfolded)}
          >
            {count > 0 ? t("history.filtersN", { n: count }) : t("history.filters")}
          </Button>
        )}
      </div>
      {open && (
        <div className="row session-filter-fields">
          <Field label={t("history.game")}>
            <Select
              value={filters.gameId}
              options={[all, ...GAMES.map((game) => ({ value: game.id, label: game.short }))]}
              onChange={(gameId) => set({ gameId: String(gameId), carKey: "", trackKey: "" })}
            />
          </Field>
          <Field label={t("sessions.vehicle")}>
            <Select
              value={filters.carKey}
              options={[
                all,
                ...cars.map((entry) => ({
                  value: entry.carKey ?? "",
                  label: carDisplayName(entry.carName, language),
                })),
              ]}
              onChange={(carKey) => set({ carKey: String(carKey), trackKey: "" })}
            />
          </Field>
          <Field label={t("sessions.track")}>
            <Select
              value={filters.trackKey}
              options={[
                all,
                ...tracks.map((entry) => ({
                  value: entry.trackKey ?? "",
                  label: trackDisplayName(entry.trackName, language),
                })),
              ]}
              onChange={(trackKey) => set({ trackKey: String(trackKey) })}
            />
          </Field>
          <Field label={t("history.type")}>
            <Select
              value={filters.sessionType}
              options={[
                all,
                ...SESSION_TYPES.map((type) => ({ value: type, label: t(`history.type.${type}`) })),
              ]}
              onChange={(sessionType) => set({ sessionType: String(sessionType) })}
            />
          </Field>
          <Field label={t("history.origin")}>
            <Select<FilterState["origin"]>
              value={filters.origin}
              options={[
                { value: "all", label: t("history.all") },
                { value: "own", label: t("history.own") },
                { value: "imported", label: t("history.imported") },
              ]}
              onChange={(origin) => set({ origin })}
            />
          </Field>
          <Field label={t("history.from")}>
            <DateInput
              value={filters.from}
              max={filters.to || undefined}
              onChange={(from) => set({ from })}
            />
          </Field>
          <Field label={t("history.to")}>
            <DateInput
              value={filters.to}
              min={filters.from || undefined}
              onChange={(to) => set({ to })}
            />
          </Field>
          <Checkbox
            checked={filters.favoritesOnly}
            onChange={(favoritesOnly) => set({ favoritesOnly })}
            label={t("history.favoritesOnly")}
          />
          <Button variant="ghost" onClick={() => onChange(NO_FILTERS)}>
            {t("history.clear")}
          </Button>
        </div>
      )}
    </div>
  );
}
