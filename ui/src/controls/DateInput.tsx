import { useState, type KeyboardEvent } from "react";
import { useLanguage, useT, type Language } from "@/i18n";
import { useFieldLabel } from "./Field";
import "./DateInput.css";

/** Where day, month and year stand in a date as each language writes it. */
const ORDER: Record<Language, readonly ("day" | "month" | "year")[]> = {
  en: ["month", "day", "year"],
  "pt-BR": ["day", "month", "year"],
};

const pad = (value: number, digits: number) => String(value).padStart(digits, "0");

/** "2026-12-30" as the language writes it: "12/30/2026" or "30/12/2026"; "" stays "". */
export function dateText(iso: string, language: Language): string {
  const [year, month, day] = iso.split("-");
  if (!year || !month || !day) {
    return "";
  }
  const parts = { year, month, day };
  return ORDER[language].map((part) => parts[part]).join("/");
}

/**
 * A typed date in the language's order as "YYYY-MM-DD": "" for an empty text, null for one that
 * names no day of the calendar. Any run of other characters separates the parts.
 */
export function parseDate(text: string, language: Language): string | null {
  if (text.trim() === "") {
    return "";
  }
  const numbers = text.trim().split(/\D+/);
  if (numbers.length !== 3 || numbers.some((number) => !/^\d{1,4}$/.test(number))) {
    return null;
  }
  const parts: Record<string, number> = {};
  ORDER[language].forEach((part, index) => (parts[part] = Number(numbers[index])));
  const { day = 0, month = 0, year = 0 } = parts;
  const date = new Date(Date.UTC(year, month - 1, day));
  const real = year >= 1000 && date.getUTCFullYear() === year && date.getUTCMonth() === month - 1;
  return real && date.getUTCDate() === day
    ? `${pad(year, 4)}-${pad(month, 2)}-${pad(day, 2)}`
    : null;
}

interface DateInputProps {
  /** "YYYY-MM-DD", or "" for no date. */
  value: string;
  min?: string;
  max?: string;
  onChange(value: string): void;
  label?: string;
}

/**
 * A day, written and typed in the order of the interface's language whatever the desktop's own
 * is. The date is reported on Enter or on leaving the field; one outside `min` and `max`, or no
 * date at all, puts the field back as it was.
 */
export function DateInput({ value, min, max, onChange, label }: DateInputProps) {
  const t = useT();
  const language = useLanguage();
  const [draft, setDraft] = useState<string | null>(null);

  function commit() {
    if (draft === null) {
      return;
    }
    setDraft(null);
    const typed = parseDate(draft, language);
    const allowed =
      typed === "" || (typed !== null && !(min && typed < min) && !(max && typed > max));
    if (allowed && typed !== value) {
      onChange(typed);
    }
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === "Enter") {
      event.currentTarget.blur();
    }
  }

  return (
    <input
      className="date-input"
      inputMode="numeric"
      autoComplete="off"
      maxLength={10}
      placeholder={t("common.dateFormat")}
      value={draft ?? dateText(value, language)}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={commit}
      onKeyDown={onKeyDown}
      {...useFieldLabel(label)}
    />
  );
}
