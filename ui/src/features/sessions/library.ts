/** The session list's filters, pages and the texts worked out from a row. */
import type { SessionFilters, SessionType } from "@/bridge/methods/sessions";
import type { GameId } from "@/telemetry/games";

export const PAGE_SIZE = 50;

export interface FilterState {
  search: string;
  gameId: string;
  carKey: string;
  trackKey: string;
  /** Calendar dates, year-month-day. */
  from: string;
  to: string;
  sessionType: string;
  origin: "all" | "own" | "imported";
  favoritesOnly: boolean;
}

export const NO_FILTERS: FilterState = {
  search: "",
  gameId: "",
  carKey: "",
  trackKey: "",
  from: "",
  to: "",
  sessionType: "",
  origin: "all",
  favoritesOnly: false,
};

function localDay(date: string, hours: number, minutes: number, seconds: number, ms: number) {
  const [year, month, day] = date.split("-").map(Number);
  if (!year || !month || !day) {
    return undefined;
  }
  return new Date(year, month - 1, day, hours, minutes, seconds, ms).getTime();
}

/** The local midnight that begins the day. */
export const startOfDay = (date: string) => localDay(date, 0, 0, 0, 0);
/** The last millisecond of the day, local time. */
export const endOfDay = (date: string) => localDay(date, 23, 59, 59, 999);

export function queryFilters(state: FilterState): SessionFilters {
  const filters: SessionFilters = {
    search: state.search,
    origin: state.origin,
    favoritesOnly: state.favoritesOnly,
  };
  if (state.gameId) {
    filters.gameId = state.gameId as GameId;
  }
  if (state.carKey) {
    filters.carKey = state.carKey;
  }
  if (state.trackKey) {
    filters.trackKey = state.trackKey;
  }
  if (state.sessionType) {
    filters.sessionType = state.sessionType as SessionType;
  }
  const fromMs = state.from ? startOfDay(state.from) : undefined;
  const toMs = state.to ? endOfDay(state.to) : undefined;
  if (fromMs !== undefined) {
    filters.fromMs = fromMs;
  }
  if (toMs !== undefined) {
    filters.toMs = toMs;
  }
  return filters;
}

/** How many filters besides the search are set, for the "Filters ({n})" button. */
export function activeFilters(state: FilterState): number {
  const fields = [
    state.gameId,
    state.carKey,
    state.trackKey,
    state.sessionType,
    state.from,
    state.to,
  ];
  return (
    fields.filter(Boolean).length + (state.origin !== "all" ? 1 : 0) + (state.favoritesOnly ? 1 : 0)
  );
}

export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / PAGE_SIZE));
}

/**
 * The offset that shows rows: one at or past the end of a list that still has rows moves to the
 * last page, so removing the only row of the last page never leaves an empty page behind.
 */
export function shownOffset(offset: number, total: number): number {
  if (total > 0 && offset >= total) {
    return (pageCount(total) - 1) * PAGE_SIZE;
  }
  return offset;
}

/** Decimal units in the locale's digits: "1.23 GB", "4.5 MB", "12 KB" (in Brazil "4,5 MB"). */
export function sizeText(bytes: number, locale: string): string {
  const fixed = (value: number, decimals: number) =>
    value.toLocaleString(locale, {
      minimumFractionDigits: decimals,
      maximumFractionDigits: decimals,
    });
  if (bytes > 1e9) {
    return `${fixed(bytes / 1e9, 2)} GB`;
  }
  if (bytes > 1e6) {
    return `${fixed(bytes / 1e6, 1)} MB`;
  }
  return `${fixed(bytes / 1000, 0)} KB`;
}

/** The UTC calendar date, year-month-day; empty for a time that is not one. */
export function utcDate(ms: number): string {
  const date = new Date(ms);
  if (!Number.isFinite(date.getTime())) {
    return "";
  }
  const two = (value: number) => String(value).padStart(2, "0");
  return `${String(date.getUTCFullYear()).padStart(4, "0")}-${two(date.getUTCMonth() + 1)}-${two(date.getUTCDate())}`;
}

export function sessionFileName(name: string, trackName: string, startedMs: number): string {
  return `${name} - ${trackName} - ${utcDate(startedMs)}.gt7session`;
}

/** Laps numbers as runs: 1, 2, 3, 5, 7, 8 reads "1–3, 5, 7–8". */
export function lapRanges(numbers: readonly number[]): string {
  const runs: string[] = [];
  let index = 0;
  while (index < numbers.length) {
    let end = index;
    while (end + 1 < numbers.length && numbers[end + 1] === (numbers[end] ?? 0) + 1) {
      end += 1;
    }
    runs.push(end > index ? `${numbers[index]}–${numbers[end]}` : String(numbers[index]));
    index = end + 1;
  }
  return runs.join(", ");
}
