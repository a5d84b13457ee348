import { expect, it } from "vitest";
import { formatNumericDate } from "./wording";

it.each(["en-US", "pt-BR"])(
  "writes a date as the platform's own date text does, in %s",
  (locale) => {
    for (const ms of [0, Date.UTC(2026, 11, 31, 23, 59, 59, 999), -1, NaN, 8.64e15 + 1]) {
      expect(formatNumericDate(ms, locale)).toBe(new Date(ms).toLocaleDateString(locale));
    }
  },
);
