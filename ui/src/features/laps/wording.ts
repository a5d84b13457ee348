import type { StoredSession } from "@/bridge/methods/sessions";
import type { Translate } from "@/i18n";

/** Joins the parts that are there with middle dots. */
export function dotted(...parts: (string | false | null | undefined)[]): string {
  return parts.filter(Boolean).join(" · ");
}

export function driverName(t: Translate, session: Pick<StoredSession, "driver"> | undefined) {
  return session?.driver || t("laps.you");
}

// Making a date format is slow next to using one, and lists write a start time on every row.
const startFormats = new Map<string, Intl.DateTimeFormat>();

/** "Dec 26, 2026, 6:40 PM" */
export function formatStart(startedMs: number, locale: string): string {
  let format = startFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { dateStyle: "medium", timeStyle: "short" });
    startFormats.set(locale, format);
  }
  const start = new Date(startedMs);
  return Number.isFinite(start.getTime()) ? format.format(start) : "Invalid Date";
}
