import { describe, expect, it } from "vitest";
import { formatLapTime } from "@/telemetry/times";
import { defaultStrategyInputs, planStrategy, type StrategyInputs } from "./strategy";

const race = (changes: Partial<StrategyInputs>): StrategyInputs => ({
  ...defaultStrategyInputs(),
  lapMs: 90000,
  perLap: 2.5,
  tank: 100,
  ...changes,
});

describe("strategy planner", () => {
  it("weighs tyre wear against the pit loss over 20 laps", () => {
    const result = planStrategy(race({ degradationSeconds: 0.5, pitLossSeconds: 25 }), "L");
    expect(result.error).toBeNull();
    expect(result.plans.map((plan) => formatLapTime(plan.totalMs))).toEqual([
      "31:35.000",
      "31:10.000",
      "31:18.500",
    ]);
    expect(result.bestStops).toBe(1);
    const oneStop = result.plans[1];
    expect(oneStop?.stints.map((stint) => [stint.fromLap, stint.toLap])).toEqual([
      [1, 10],
      [11, 20],
    ]);
    expect(oneStop?.stints.map((stint) => stint.clockEndMs - stint.clockStartMs)).toEqual([
      922500, 922500,
    ]);
    expect(oneStop?.stints[1]?.clockStartMs).toBe(922500 + 25000);
    expect(result.plans[2]?.stints.map((stint) => stint.laps)).toEqual([7, 7, 6]);
  });

  it("refuels each stint to its own need, keeping the reserve", () => {
    const plan = planStrategy(race({ laps: 60, tank: 50 }), "L").plans[0];
    expect(plan?.stops).toBe(3);
    expect(plan?.stints.map((stint) => [stint.fuelAtStart, stint.add, stint.fuelAtEnd])).toEqual([
      [40, 0, 2.5],
      [40, 37.5, 2.5],
      [40, 37.5, 2.5],
      [40, 37.5, 2.5],
    ]);
    expect(plan?.finishFuel).toBe(2.5);
  });

  it("without refuelling carries the race's fuel from the start", () => {
    const result = planStrategy(race({ refuelling: false, minimumStops: 1 }), "L");
    const stints = result.plans[0]?.stints ?? [];
    expect(stints.map((stint) => [stint.fuelAtStart, stint.add, stint.fuelAtEnd])).toEqual([
      [52.5, 0, 27.5],
      [27.5, 0, 2.5],
    ]);
  });

  it("lets a stint limit set the first scenario", () => {
    const result = planStrategy(race({ laps: 50, tank: 1000, maxStintLaps: 10 }), "L");
    expect(result.plans.map((plan) => plan.stops)).toEqual([4, 5, 6]);
    expect(result.bestStops).toBe(4);
  });

  it("keeps the fewer stops on equal times", () => {
    const result = planStrategy(race({ pitLossSeconds: 0 }), "L");
    expect(result.plans.map((plan) => plan.totalMs)).toEqual([1800000, 1800000, 1800000]);
    expect(result.bestStops).toBe(0);
  });

  it("offers no more scenarios than laps", () => {
    expect(planStrategy(race({ laps: 2 }), "L").plans.map((plan) => plan.stops)).toEqual([0, 1]);
  });

  it.each([
    ["laps typed as 20.5", race({ laps: 20.5 }), "L", "input"],
    ["no lap time", race({ lapMs: 0 }), "L", "input"],
    ["no fuel per lap", race({ perLap: 0 }), "L", "input"],
    ["no tank", race({ tank: 0 }), "L", "input"],
    ["a percentage tank above 100", race({ tank: 120 }), "%", "input"],
    ["a lap time below a second", race({ lapMs: 999 }), "L", "input"],
    ["more than a day of racing", race({ mode: "time", minutes: 1441 }), "L", "input"],
    ["a race over 2000 laps", race({ mode: "time", minutes: 1440, lapMs: 1000 }), "L", "limit"],
    ["more than 51 stints", race({ laps: 2000, tank: 10 }), "L", "limit"],
    ["two stops in two laps", race({ laps: 2, minimumStops: 2 }), "L", "stops"],
    ["less than a lap per tank", race({ perLap: 60, tank: 50 }), "L", "fuel"],
    ["a race beyond the tank", race({ laps: 60, refuelling: false }), "L", "fuel"],
  ])("refuses %s", (_, inputs, unit, error) => {
    expect(planStrategy(inputs, unit)).toEqual({ plans: [], bestStops: null, error });
  });

  it("plans by time with the extra lap", () => {
    const result = planStrategy(race({ mode: "time", minutes: 30 }), "L");
    expect(result.plans[0]?.raceLaps).toBe(21);
  });
});
