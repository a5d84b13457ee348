import { raceLaps, roundFuelUp, type RaceLength } from "./raceLength";

/** The fuel form's own lap limit; a longer race (a tiny lap time in time mode) has no plan. */
export const MAX_FUEL_LAPS = 2000;

export interface FuelForm extends RaceLength {
  perLap: number;
  /** 0 is a tank without limit. */
  tank: number;
  marginLaps: number;
}

export interface FuelStint {
  laps: number;
  fuelAtStart: number;
  /** What goes in at the stop before it; 0 for the first. */
  add: number;
}

export interface FuelPlan {
  raceLaps: number;
  total: number;
  stops: number;
  stints: FuelStint[];
  overTank: boolean;
}

export function defaultFuelForm(unit: string): FuelForm {
  return {
    mode: "laps",
    laps: 20,
    minutes: 30,
    extraLap: true,
    lapMs: 90000,
    perLap: unit === "%" ? 5 : 2.5,
    tank: 100,
    marginLaps: 1,
  };
}

/** Null when the race length or the fuel per lap is missing, or the race is beyond the limit. */
export function planFuel(form: FuelForm): FuelPlan | null {
  const laps = raceLaps(form);
  const { perLap } = form;
  if (!(laps > 0) || laps > MAX_FUEL_LAPS || !(perLap > 0)) {
    return null;
  }
  const margin = Math.max(0, form.marginLaps) * perLap;
  const total = laps * perLap + margin;
  const capacity = form.tank > 0 ? form.tank : Infinity;
  const lapsPerTank = Math.floor((capacity - margin) / perLap + 1e-9);

  if (total <= capacity || lapsPerTank < 1) {
    const fuelAtStart = roundFuelUp(total);
    return {
      raceLaps: laps,
      total: fuelAtStart,
      stops: 0,
      stints: [{ laps, fuelAtStart, add: 0 }],
      overTank: fuelAtStart > capacity,
    };
  }

  const count = Math.ceil(laps / lapsPerTank);
  const base = Math.floor(laps / count);
  const longer = laps - base * count;
  const stints = Array.from({ length: count }, (_, index): FuelStint => {
    const stintLaps = base + (index < longer ? 1 : 0);
    const fuelAtStart = roundFuelUp(stintLaps * perLap + margin);
    // The margin is still in the tank when the car comes in.
    const add = index === 0 ? 0 : roundFuelUp(fuelAtStart - margin);
    return { laps: stintLaps, fuelAtStart, add };
  });
  return { raceLaps: laps, total: roundFuelUp(total), stops: count - 1, stints, overTank: false };
}
