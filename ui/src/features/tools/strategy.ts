import { raceLaps, roundFuelUp, type RaceLength } from "./raceLength";

export const MAX_RACE_LAPS = 2000;
export const MAX_STOPS = 50;
const MAX_STINTS = MAX_STOPS + 1;
const SCENARIOS = 3;

export interface StrategyInputs extends RaceLength {
  perLap: number;
  tank: number;
  marginLaps: number;
  refuelling: boolean;
  pitLossSeconds: number;
  minimumStops: number;
  /** 0 is no limit. */
  maxStintLaps: number;
  /** Added to each lap for every lap the tyres have already done. */
  degradationSeconds: number;
}

export interface PlanStint {
  laps: number;
  fromLap: number;
  toLap: number;
  fuelAtStart: number;
  fuelAtEnd: number;
  add: number;
  clockStartMs: number;
  clockEndMs: number;
}

export interface Plan {
  stops: number;
  raceLaps: number;
  totalMs: number;
  pitMs: number;
  degradationMs: number;
  startFuel: number;
  finishFuel: number;
  stints: PlanStint[];
}

export type StrategyError = "input" | "limit" | "stops" | "fuel";

export interface StrategyResult {
  plans: Plan[];
  bestStops: number | null;
  error: StrategyError | null;
}

export function defaultStrategyInputs(): StrategyInputs {
  return {
    mode: "laps",
    laps: 20,
    minutes: 30,
    extraLap: true,
    lapMs: 0,
    perLap: 0,
    tank: 0,
    marginLaps: 1,
    refuelling: true,
    pitLossSeconds: 25,
    minimumStops: 0,
    maxStintLaps: 0,
    degradationSeconds: 0,
  };
}

const within = (value: number, min: number, max: number) => value >= min && value <= max;
const wholeWithin = (value: number, min: number, max: number) =>
  Number.isInteger(value) && within(value, min, max);
const to1e9 = (value: number) => Math.round(value * 1e9) / 1e9;

function validInputs(inputs: StrategyInputs): boolean {
  return (
    (inputs.mode === "time" || wholeWithin(inputs.laps, 1, MAX_RACE_LAPS)) &&
    (inputs.mode === "laps" || within(inputs.minutes, 1, 1440)) &&
    (inputs.mode === "laps" || inputs.mode === "time") &&
    within(inputs.lapMs, 1000, 3600000) &&
    within(inputs.perLap, 0.001, 10000) &&
    within(inputs.tank, 0.001, 1000000) &&
    within(inputs.marginLaps, 0, 10) &&
    within(inputs.pitLossSeconds, 0, 3600) &&
    wholeWithin(inputs.minimumStops, 0, MAX_STOPS) &&
    wholeWithin(inputs.maxStintLaps, 0, MAX_RACE_LAPS) &&
    within(inputs.degradationSeconds, 0, 120)
  );
}

const failure = (error: StrategyError): StrategyResult => ({ plans: [], bestStops: null, error });

function planStints(inputs: StrategyInputs, laps: number, count: number, reserve: number): Plan {
  const { perLap, lapMs, refuelling } = inputs;
  const pitLossMs = inputs.pitLossSeconds * 1000;
  const wholeRaceFuel = roundFuelUp(laps * perLap + reserve);
  const base = Math.floor(laps / count);
  const stints: PlanStint[] = [];
  let fuel = 0;
  let clockMs = 0;
  let fromLap = 1;
  let degradationMs = 0;
  for (let index = 0; index < count; index++) {
    const stintLaps = base + (index < laps % count ? 1 : 0);
    const first = index === 0;
    let target = fuel;
    if (refuelling) {
      target = roundFuelUp(stintLaps * perLap + reserve);
    } else if (first) {
      target = wholeRaceFuel;
    }
    const add = first || !refuelling ? 0 : to1e9(Math.max(0, target - fuel));
    const fuelAtStart = first ? target : to1e9(fuel + add);
    fuel = to1e9(fuelAtStart - stintLaps * perLap);
    if (!first) {
      clockMs += pitLossMs;
    }
    const stintDegradationMs =
      ((stintLaps * (stintLaps - 1)) / 2) * inputs.degradationSeconds * 1000;
    degradationMs += stintDegradationMs;
    const clockStartMs = clockMs;
    clockMs += stintLaps * lapMs + stintDegradationMs;
    stints.push({
      laps: stintLaps,
      fromLap,
      toLap: fromLap + stintLaps - 1,
      fuelAtStart,
      fuelAtEnd: fuel,
      add,
      clockStartMs,
      clockEndMs: clockMs,
    });
    fromLap += stintLaps;
  }
  const pitMs = (count - 1) * pitLossMs;
  return {
    stops: count - 1,
    raceLaps: laps,
    totalMs: laps * lapMs + pitMs + degradationMs,
    pitMs,
    degradationMs,
    startFuel: stints[0]?.fuelAtStart ?? 0,
    finishFuel: fuel,
    stints,
  };
}

/** Up to three scenarios, each with one stint more than the last, and the fastest of them. */
export function planStrategy(given: StrategyInputs, unit: string): StrategyResult {
  // A percentage above 100 cannot be a tank nor a lap's share of one.
  const overFull = unit === "%" && (given.tank > 100 || given.perLap > 100);
  const inputs = overFull ? { ...given, tank: 0 } : given;
  if (!validInputs(inputs)) {
    return failure("input");
  }
  const laps = raceLaps(inputs);
  if (laps > MAX_RACE_LAPS) {
    return failure("limit");
  }
  if (inputs.minimumStops >= laps) {
    return failure("stops");
  }
  const { perLap } = inputs;
  const reserve = inputs.marginLaps * perLap;
  const usableTank = Math.floor(inputs.tank * 10 + 1e-9) / 10;
  const lapsPerTank = Math.floor((usableTank - reserve) / perLap + 1e-9);
  const wholeRaceFuel = roundFuelUp(laps * perLap + reserve);
  if (lapsPerTank < 1 || (!inputs.refuelling && wholeRaceFuel > inputs.tank + 1e-9)) {
    return failure("fuel");
  }
  const longestStint = Math.min(
    inputs.maxStintLaps || laps,
    inputs.refuelling ? lapsPerTank : laps,
  );
  const firstCount = Math.max(inputs.minimumStops + 1, Math.ceil(laps / longestStint));
  if (firstCount > MAX_STINTS) {
    return failure("limit");
  }
  const lastCount = Math.min(firstCount + SCENARIOS - 1, laps, MAX_STINTS);
  const plans: Plan[] = [];
  for (let count = firstCount; count <= lastCount; count++) {
    plans.push(planStints(inputs, laps, count, reserve));
  }
  const best = plans.reduce((fastest, plan) => (plan.totalMs < fastest.totalMs ? plan : fastest));
  return { plans, bestStops: best.stops, error: null };
}
