// @vitest-environment jsdom
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { setSettings } from "@/settings/store";
import type { LapSummary } from "@/telemetry/records";
import { LapTable } from "./LapTable";

afterEach(cleanup);

const lap = (number: number, more: Partial<LapSummary>): LapSummary => ({
  lapId: `lap-${number}`,
  number,
  timeMs: 101_874,
  estimated: false,
  valid: true,
  invalidReason: null,
  fuelUsed: 1.5,
  avgSpeed: 45,
  maxSpeed: 70,
  fullThrottlePct: 50,
  brakingPct: 10,
  coastingPct: 5,
  offTrackEvents: 0,
  sectorTimes: [],
  hasSamples: true,
  hasTrace: false,
  rewinds: 0,
  drift: false,
  ...more,
});

/** Joined half a lap in: the distance of half a lap over the game's whole lap time. */
const joined = lap(1, { valid: false, invalidReason: "partial lap", avgSpeed: 3, timeMs: 59_000 });
const whole = lap(2, {});
const cut = lap(3, { valid: false, invalidReason: "invalidated by the game", timeMs: 100_871 });

const cells = (row: HTMLElement) =>
  within(row)
    .getAllByRole("cell")
    .map((cell) => cell.textContent?.trim());

it.each([
  ["en", ["1", "0:59.000", "−42.874", "1.50 L", "—", "Partial lap", ""]],
  ["pt-BR", ["1", "0:59.000", "−42,874", "1,50 L", "—", "Volta parcial", ""]],
])("in %s a partial lap shows no average and is not offered as the reference", (language, row) => {
  setSettings({ language });
  render(<LapTable laps={[joined, whole, cut]} fuelUnit="L" onReference={() => undefined} />);
  const [, first, second, third] = screen.getAllByRole("row");
  expect(cells(first!)).toEqual(row);
  expect(cells(second!)[4]).toBe("162 km/h");
  const offered = (row: HTMLElement) => within(row).queryAllByRole("button").length;
  expect([first, second, third].map((line) => offered(line!))).toEqual([0, 1, 1]);
});
