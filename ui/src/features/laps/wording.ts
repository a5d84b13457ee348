import type { StoredSession } from "@/bridge/methods/sessions";
import type { Translate } from "@/i18n";

/** Joins the parts that are there with middle dots. */
export function dotted(...parts: (string | false | null | undefined)[]): string {
  return parts.filter(Boolean).join(" · ");
}

export function driverName(t: Translate, session: Pick<StoredSession, "driver"> | undefined) {
  return session?.driver || t("laps.you");
}

/** "Dec 26, 2026, 6:40 PM" */
export function formatStart(startedMs: number, locale: string): string {
  return new Date(startedMs).toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" });
}
