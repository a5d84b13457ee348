import type { StoredSession } from "@/bridge/methods/sessions";
import type { Translate } from "@/i18n";

/** Joins the parts that are there with middle dots. */
export function dotted(...parts: (string | false | null | undefined)[]): string {
  return parts.filter(Boolean).join(" · ");
}

export function driverName(t: Translate, session: Pick<StoredSession, "driver"> | undefined) {
  return session?.driver || t("laps.you");
}

const DATE_STYLES = {
  /** "Dec 26, 2026, 6:40 PM" */
  start: { dateStyle: "medium", timeStyle: "short" },
  /** "12/26/26, 6:40 PM" */
  shortStart: { dateStyle: "short", timeStyle: "short" },
  /** "Dec 26" */
  day: { day: "2-digit", month: "short" },
  /** "12/26/2026" */
  date: {},
} as const satisfies Record<string, Intl.DateTimeFormatOptions>;

// Making a date format is slow next to using one, and lists write a date on every row.
const dateFormats = new Map<string, Intl.DateTimeFormat>();

function formatDate(startedMs: number, locale: string, style: keyof typeof DATE_STYLES): string {
  const key = `${style}|${locale}`;
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, DATE_STYLES[style]);
    dateFormats.set(key, format);
  }
  const start = new Date(startedMs);
  return Number.isFinite(start.getTime()) ? format.format(start) : "Invalid Date";
}

/** "Dec 26, 2026, 6:40 PM" */
export function formatStart(startedMs: number, locale: string): string {
  return formatDate(startedMs, locale, "start");
}

/** "12/26/26, 6:40 PM" */
export function formatShortStart(startedMs: number, locale: string): string {
  return formatDate(startedMs, locale, "shortStart");
}

/** "Dec 26" */
export function formatDay(startedMs: number, locale: string): string {
  return formatDate(startedMs, locale, "day");
}

/** "12/26/2026" */
export function formatNumericDate(startedMs: number, locale: string): string {
  return formatDate(startedMs, locale, "date");
}
