import { describe, expect, it } from "vitest";
import { defaultFuelForm, planFuel, type FuelForm } from "./fuelPlan";
import { formatLapTime } from "@/telemetry/times";
import { parseLapTime, raceLaps, roundFuelUp } from "./raceLength";

const form = (changes: Partial<FuelForm>): FuelForm => ({ ...defaultFuelForm("L"), ...changes });

describe("lap times", () => {
  it.each([
    ["1:30.000", 90000],
    ["90.5", 90500],
    [" 1,5 ", 1500],
    ["2:05", 125000],
    ["61:00.250", 3660250],
    ["1:75", null],
    ["1:60", null],
    ["", null],
    ["1:30.000.1", null],
    ["-5", null],
    ["abc", null],
    [":30", null],
  ])("%j reads as %j", (text, expected) => {
    expect(parseLapTime(text)).toBe(expected);
  });

  it.each([
    [90000, "1:30.000"],
    [5025, "0:05.025"],
    [3660250, "61:00.250"],
    [NaN, "—"],
  ])("%d ms is written %s", (timeMs, expected) => {
    expect(formatLapTime(timeMs)).toBe(expected);
  });
});

describe("race laps", () => {
  const race = { mode: "time" as const, laps: 0, minutes: 30, extraLap: true, lapMs: 90000 };
  it.each([
    [race, 21],
    [{ ...race, extraLap: false }, 20],
    [{ ...race, lapMs: 0 }, 0],
    [{ ...race, minutes: 0 }, 0],
    [{ ...race, mode: "laps" as const, laps: 19.2 }, 20],
    [{ ...race, mode: "laps" as const, laps: -3 }, 0],
  ])("%j gives %d", (length, expected) => {
    expect(raceLaps(length)).toBe(expected);
  });

  it("rounds fuel up to a tenth, past binary noise but not past a real excess", () => {
    const noisy = 0.1 * 3; // 0.30000000000000004
    expect([noisy, 12.30000001, 12.31, 40, 0.04].map(roundFuelUp)).toEqual([
      0.3, 12.4, 12.4, 40, 0.1,
    ]);
  });
});

describe("fuel plan", () => {
  it("starts the defaults with 52.5 and no stops", () => {
    expect(planFuel(defaultFuelForm("L"))).toEqual({
      raceLaps: 20,
      total: 52.5,
      stops: 0,
      stints: [{ laps: 20, fuelAtStart: 52.5, add: 0 }],
      overTank: false,
    });
    expect(defaultFuelForm("%").perLap).toBe(5);
  });

  it("splits 60 laps on a 50 tank into four stints of 15", () => {
    const plan = planFuel(form({ laps: 60, tank: 50 }));
    expect(plan?.stops).toBe(3);
    expect(plan?.total).toBe(152.5);
    expect(plan?.stints).toEqual([
      { laps: 15, fuelAtStart: 40, add: 0 },
      { laps: 15, fuelAtStart: 40, add: 37.5 },
      { laps: 15, fuelAtStart: 40, add: 37.5 },
      { laps: 15, fuelAtStart: 40, add: 37.5 },
    ]);
  });

  it("gives the first stints the laps that do not divide evenly", () => {
    const plan = planFuel(form({ laps: 61, tank: 50 }));
    expect(plan?.stints.map((stint) => stint.laps)).toEqual([16, 15, 15, 15]);
  });

  it.each([
    ["tank 0 is unlimited", form({ laps: 500, tank: 0 }), 0, false],
    ["less than a lap per tank", form({ perLap: 60, tank: 50 }), 0, true],
  ])("%s", (_, fuel, stops, overTank) => {
    const plan = planFuel(fuel);
    expect(plan?.stops).toBe(stops);
    expect(plan?.overTank).toBe(overTank);
  });

  it.each([
    ["no laps", form({ laps: 0 })],
    ["no fuel per lap", form({ perLap: 0 })],
    ["no lap time in time mode", form({ mode: "time", lapMs: 0 })],
    ["more laps than the form allows", form({ laps: 2001 })],
    // 1440 minutes at a 1 ms lap would otherwise build millions of stints.
    ["a tiny lap time in time mode", form({ mode: "time", minutes: 1440, lapMs: 1, tank: 50 })],
  ])("has no result with %s", (_, fuel) => {
    expect(planFuel(fuel)).toBeNull();
  });

  it("still plans the longest race the form allows", () => {
    expect(planFuel(form({ laps: 2000, tank: 50 }))?.stints).toHaveLength(106);
  });
});
