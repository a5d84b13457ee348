import { expect, test } from "vitest";
import { searchWidgetTypes } from "./search";

test.each(["tire", "pneu", "tyre"])("%s finds the tyre widgets", (query) => {
  const found = searchWidgetTypes(query, "en").map((type) => type.type);
  expect(found).toContain("tyres.diagram");
});

test("dedicated widgets come before those made from one channel", () => {
  const found = searchWidgetTypes("rpm", "en").map((type) => type.type);
  const firstChannelType = found.findIndex((id) => id.startsWith("ch:"));
  const lastDedicated = found.findLastIndex((id) => !id.startsWith("ch:"));
  expect(found).toContain("rpm.bar");
  expect(firstChannelType).toBeGreaterThan(lastDedicated);
});

test("every word must match, and hidden types never appear", () => {
  expect(searchWidgetTypes("fuel zzzz", "en")).toEqual([]);
  expect(searchWidgetTypes("", "en").some((type) => type.hidden)).toBe(false);
});
