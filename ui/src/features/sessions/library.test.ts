import { describe, expect, it } from "vitest";
import type { LapSummary } from "@/telemetry/records";
import {
  activeFilters,
  endOfDay,
  lapRanges,
  NO_FILTERS,
  queryFilters,
  sessionFileName,
  shownOffset,
  sizeText,
  startOfDay,
} from "./library";
import { setupGroups } from "./setupGroups";

describe("the session list", () => {
  it.each([
    // offset, total, shown
    [50, 50, 0],
    [100, 51, 50],
    [50, 51, 50],
    [0, 0, 0],
    [150, 0, 150],
    [0, 120, 0],
  ])("at offset %i of %i rows shows offset %i", (offset, total, shown) => {
    expect(shownOffset(offset, total)).toBe(shown);
  });

  it("sends one whole local day for a single date, and leaves empty fields out", () => {
    const filters = queryFilters({ ...NO_FILTERS, from: "2025-03-01", to: "2025-03-01" });
    expect(filters.fromMs).toBe(new Date(2025, 2, 1, 0, 0, 0, 0).getTime());
    expect(filters.toMs).toBe(new Date(2025, 2, 1, 23, 59, 59, 999).getTime());
    expect(filters.toMs! - filters.fromMs!).toBe(86_399_999);
    expect(Object.keys(queryFilters(NO_FILTERS)).sort()).toEqual([
      "favoritesOnly",
      "origin",
      "search",
    ]);
    expect(startOfDay("not a date")).toBeUndefined();
    expect(endOfDay("")).toBeUndefined();
  });

  it("counts the set filters but not the search", () => {
    expect(activeFilters({ ...NO_FILTERS, search: "spa" })).toBe(0);
    expect(
      activeFilters({
        ...NO_FILTERS,
        gameId: "gt7",
        from: "2025-01-01",
        origin: "imported",
        favoritesOnly: true,
      }),
    ).toBe(4);
  });

  it.each([
    [999, "en-US", "1 KB"],
    [1_000_001, "en-US", "1.0 MB"],
    [1_000_000_001, "en-US", "1.00 GB"],
    [2_345_678_901, "en-US", "2.35 GB"],
    [4_134_567, "pt-BR", "4,1 MB"],
    [1_234_567_000_000, "pt-BR", "1.234,57 GB"],
  ])("writes %i bytes in %s as %s", (bytes, locale, text) => {
    expect(sizeText(bytes, locale)).toBe(text);
  });

  it("dates a session file by the UTC day it began", () => {
    // 00:30 on 1 March 2025 at UTC+3 is still 28 February in UTC.
    const started = Date.UTC(2025, 1, 28, 21, 30);
    expect(sessionFileName("Max", "Spa", started)).toBe("Max - Spa - 2025-02-28.gt7session");
    expect(sessionFileName("Max", "Spa", Number.NaN)).toBe("Max - Spa - .gt7session");
  });
});

const lap = (number: number, timeMs: number, setup: Record<string, number>): LapSummary =>
  ({
    lapId: `l${number}`,
    number,
    timeMs,
    valid: true,
    setup: Object.entries(setup).map(([key, value]) => ({ key, value })),
  }) as LapSummary;

describe("setups by lap", () => {
  it.each([
    [[1, 2, 3], "1–3"],
    [[1, 2, 4], "1–2, 4"],
    [[1, 2, 3, 5, 7, 8], "1–3, 5, 7–8"],
    [[3], "3"],
    [[], ""],
  ])("compacts %j to %s", (numbers, text) => {
    expect(lapRanges(numbers)).toBe(text);
  });

  it("groups laps 1, 2, 4 apart from lap 3 and marks what lap 3 changed", () => {
    const first = { camberFront: -2.5, toeRear: 0.1 };
    const second = { camberFront: -3, toeRear: 0.1, arbFront: 4 };
    const groups = setupGroups([
      lap(1, 90_500, first),
      lap(2, 90_000, first),
      lap(3, 91_000, second),
      lap(4, 91_000, first),
      { ...lap(5, 0, {}), setup: undefined },
    ]);
    expect(groups.map((group) => [group.letter, lapRanges(group.laps)])).toEqual([
      ["A", "1–2, 4"],
      ["B", "3"],
    ]);
    expect([...groups[0]!.changed]).toEqual([]);
    expect([...groups[1]!.changed]).toEqual(["camberFront", "arbFront"]);
    expect(groups[0]!.best).toBe(90_000);
    expect(groups[0]!.mean).toBe(90_500);
  });

  it("keeps best and mean empty when the group has no valid timed lap", () => {
    const [group] = setupGroups([{ ...lap(1, 90_000, { a: 1 }), valid: false }]);
    expect(group!.best).toBeNull();
    expect(group!.mean).toBeNull();
  });
});
