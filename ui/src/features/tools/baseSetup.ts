import { clamp } from "@/base/numbers";

export type SetupFamily = "gt7" | "f1" | "forza" | "fh";
export type Drivetrain = "FR" | "MR" | "RR" | "FF" | "AWD";
export type Balance = "understeer" | "neutral" | "oversteer";
export type Target = "quali" | "race";
export type TrackKind = "fast" | "mixed" | "tight";
export type CarClass = "road" | "sport" | "race";
export type Surface = "road" | "dirt";

export interface SetupInputs {
  frontPct: number;
  drivetrain: Drivetrain;
  balance: Balance;
  priority: Target;
  track: TrackKind;
  wet: boolean;
  carClass: CarClass;
  surface: Surface;
  /** The game's spring range; both 0 until the driver types it. */
  springMin: number;
  springMax: number;
}

export interface SetupItem {
  key: string;
  value: number;
  digits: number;
  unit: string;
}

export function defaultSetupInputs(): SetupInputs {
  return {
    frontPct: 52,
    drivetrain: "FR",
    balance: "neutral",
    priority: "race",
    track: "mixed",
    wet: false,
    carClass: "sport",
    surface: "road",
    springMin: 0,
    springMax: 0,
  };
}

const BALANCE: Record<Balance, number> = { understeer: -1, neutral: 0, oversteer: 1 };

/** Halves away from zero, so that a suggestion mirrors between front and rear. */
function roundHalfAway(value: number, digits: number): number {
  const scale = 10 ** digits;
  const rounded = Math.sign(value) * Math.round(Math.abs(value) * scale);
  return rounded / scale + 0;
}

function item(
  key: string,
  raw: number,
  digits: number,
  unit = "",
  bounds?: readonly [number, number],
): SetupItem {
  const value = bounds ? clamp(raw, bounds[0], bounds[1]) : raw;
  return { key, value: roundHalfAway(value, digits), digits, unit };
}

const PERCENT: readonly [number, number] = [0, 100];

function forzaSetup(inputs: SetupInputs, family: "forza" | "fh", r: number, b: number) {
  const dirt = family === "fh" && inputs.surface === "dirt";
  const d = dirt ? 0.75 : 1;
  const { springMin: min, springMax: max, drivetrain } = inputs;
  const reboundFront = 1 + 19 * r * d;
  const reboundRear = 1 + 19 * (1 - r) * d;
  const items = [
    item("fz.tyreFront", dirt ? 26 : 28.5, 1, "psi"),
    item("fz.tyreRear", dirt ? 26 : 28, 1, "psi"),
    item("fz.camberFront", dirt ? -0.8 : -1.5, 1, "°"),
    item("fz.camberRear", dirt ? -0.5 : -1, 1, "°"),
    item("fz.toeFront", b < 0 ? -0.1 : 0, 1, "°"),
    item("fz.toeRear", b > 0 ? 0.1 : 0, 1, "°"),
    item("fz.caster", 5.5, 1, "°"),
    item("fz.arbFront", (1 + 64 * r + 6.4 * b) * d, 1, "", [1, 65]),
    item("fz.arbRear", (1 + 64 * (1 - r) - 6.4 * b) * d, 1, "", [1, 65]),
  ];
  if (max > min && min >= 0) {
    const spread = max - min;
    items.push(
      item("fz.springFront", min + spread * clamp((r + 0.05 * b) * d, 0, 1), 1),
      item("fz.springRear", min + spread * clamp((1 - r - 0.05 * b) * d, 0, 1), 1),
    );
  }
  items.push(
    item("fz.reboundFront", reboundFront, 1, "", [1, 20]),
    item("fz.reboundRear", reboundRear, 1, "", [1, 20]),
    item("fz.bumpFront", 0.6 * reboundFront, 1, "", [1, 20]),
    item("fz.bumpRear", 0.6 * reboundRear, 1, "", [1, 20]),
  );
  if (drivetrain === "FF") {
    items.push(
      item("fz.diffAccel", 25 - (b < 0 ? 5 : 0), 0, "%", PERCENT),
      item("fz.diffDecel", 5, 0, "%", PERCENT),
    );
  } else if (drivetrain === "AWD") {
    items.push(
      item("fz.diffFrontAccel", 25, 0, "%", PERCENT),
      item("fz.diffFrontDecel", 5, 0, "%", PERCENT),
      item("fz.diffRearAccel", 65 - 10 * b, 0, "%", PERCENT),
      item("fz.diffRearDecel", 20, 0, "%", PERCENT),
      item("fz.diffCenter", 70 + (b < 0 ? 5 : 0) - (b > 0 ? 5 : 0), 0, "%", PERCENT),
    );
  } else {
    const accel = (inputs.priority === "race" ? 55 : 60) - (b > 0 ? 10 : 0) + (b < 0 ? 5 : 0);
    items.push(
      item("fz.diffAccel", accel, 0, "%", PERCENT),
      item("fz.diffDecel", 20, 0, "%", PERCENT),
    );
  }
  items.push(item("fz.brakeBalance", 50, 0, "%"), item("fz.brakePressure", 100, 0, "%"));
  return items;
}

const GT7_FREQUENCY: Record<CarClass, number> = { road: 2, sport: 2.6, race: 3.4 };
const GT7_CAMBER: Record<CarClass, readonly [number, number]> = {
  road: [1, 0.8],
  sport: [1.5, 1.2],
  race: [2.5, 1.8],
};
const LSD: readonly [number, number] = [5, 60];

function gt7Setup(inputs: SetupInputs, r: number, b: number) {
  const { carClass, drivetrain } = inputs;
  const f = GT7_FREQUENCY[carClass];
  const [camberFront, camberRear] = GT7_CAMBER[carClass];
  // A race stint takes a little less camber than a qualifying lap, to spare the tyres.
  const q = inputs.priority === "race" ? 0.3 : 0;
  const [compression, expansion] = carClass === "road" ? [25, 35] : [30, 40];
  const items = [
    item("gt7.springFront", f * (1 + (r - 0.5) * 0.4) * (b < 0 ? 0.95 : 1), 2, "Hz"),
    item("gt7.springRear", f * 1.05 * (1 - (r - 0.5) * 0.4) * (b > 0 ? 0.95 : 1), 2, "Hz"),
    item("gt7.compFront", compression, 0, "%"),
    item("gt7.compRear", compression, 0, "%"),
    item("gt7.expFront", expansion, 0, "%"),
    item("gt7.expRear", expansion, 0, "%"),
    item("gt7.arbFront", 1 + 9 * r + b, 0, "", [1, 10]),
    item("gt7.arbRear", 1 + 9 * (1 - r) - b, 0, "", [1, 10]),
    item("gt7.camberFront", camberFront - q, 1, "°", [0, 6]),
    item("gt7.camberRear", camberRear - q, 1, "°", [0, 6]),
    item("gt7.toeFront", b < 0 ? -0.05 : 0, 2, "°"),
    item("gt7.toeRear", b > 0 ? 0.25 : 0.15, 2, "°"),
  ];
  const awd = drivetrain === "AWD";
  if (awd) {
    items.push(
      item("gt7.lsdFrontInitial", 10, 0, "", LSD),
      item("gt7.lsdFrontAccel", 15, 0, "", LSD),
      item("gt7.lsdFrontBraking", 10, 0, "", LSD),
    );
  }
  let accel = 25 - 5 * b;
  let braking = 15 - (b < 0 ? 5 : 0);
  if (awd) {
    accel = 30 - 5 * b;
    braking = 15;
  } else if (drivetrain === "FF") {
    accel = 15;
    braking = 5;
  }
  items.push(
    item("gt7.lsdInitial", 10, 0, "", LSD),
    item("gt7.lsdAccel", accel, 0, "", LSD),
    item("gt7.lsdBraking", braking, 0, "", LSD),
  );
  if (awd) {
    const torque = 70 + (b < 0 ? 5 : 0) - (b > 0 ? 5 : 0);
    items.push(item("gt7.torqueRear", torque, 0, "%", [50, 90]));
  }
  items.push(item("gt7.brakeBalance", 0, 0, "", [-5, 5]));
  return items;
}

const F1_WINGS: Record<TrackKind, readonly [number, number]> = {
  fast: [12, 8],
  mixed: [28, 24],
  tight: [45, 42],
};
const F1_SUSPENSION: Record<TrackKind, readonly [number, number]> = {
  fast: [32, 10],
  mixed: [25, 8],
  tight: [18, 6],
};
const F1_BARS: Record<TrackKind, readonly [number, number]> = {
  fast: [12, 9],
  mixed: [10, 8],
  tight: [8, 7],
};

function f1Setup(inputs: SetupInputs, b: number) {
  const { wet, track } = inputs;
  const race = inputs.priority === "race";
  const w = wet ? 6 : 0;
  const [wingFront, wingRear] = F1_WINGS[track];
  const [suspensionFront, suspensionRear] = F1_SUSPENSION[track];
  const [barFront, barRear] = F1_BARS[track];
  const under = b < 0;
  const over = b > 0;
  return [
    item("frontWing", wingFront + w + (under ? 3 : 0) - (over ? 2 : 0), 0, "", [0, 50]),
    item("rearWing", wingRear + w + (over ? 3 : 0), 0, "", [0, 50]),
    item(
      "diffOnThrottle",
      50 - (wet ? 10 : 0) - (over ? 5 : 0) + (under ? 5 : 0),
      0,
      "%",
      [10, 100],
    ),
    item("diffOffThrottle", 55, 0, "%", [10, 100]),
    item("frontCamber", race ? -2.8 : -3, 2, "°", [-3.5, -2.5]),
    item("rearCamber", race ? -1.3 : -1.5, 2, "°", [-2, -1]),
    item("frontToe", 0.05 + (under ? 0.05 : 0), 2, "°", [0, 0.5]),
    item("rearToe", 0.2 + (over ? 0.05 : 0), 2, "°", [0.1, 0.5]),
    item("frontSuspension", suspensionFront - (wet ? 5 : 0) - (under ? 3 : 0), 0, "", [1, 41]),
    item("rearSuspension", suspensionRear - (wet ? 2 : 0) - (over ? 2 : 0), 0, "", [1, 41]),
    item(
      "frontAntiRollBar",
      barFront - (wet ? 2 : 0) - (under ? 2 : 0) + (over ? 1 : 0),
      0,
      "",
      [1, 21],
    ),
    item(
      "rearAntiRollBar",
      barRear - (wet ? 2 : 0) - (over ? 2 : 0) + (under ? 1 : 0),
      0,
      "",
      [1, 21],
    ),
    item("brakePressure", wet ? 92 : 100, 0, "%", [80, 100]),
    item("brakeBias", wet ? 55 : 56, 0, "%", [50, 70]),
    item("engineBraking", 50, 0, "%", [0, 100]),
    item("tyrePressureFront", race ? 24 : 23.5, 1, "psi", [22.5, 29.5]),
    item("tyrePressureRear", race ? 22 : 21.5, 1, "psi", [20.5, 26.5]),
  ];
}

/** A starting point for the family's setup sheet, from the car and how it feels. */
export function suggestSetup(family: SetupFamily, inputs: SetupInputs): SetupItem[] {
  const r = clamp(inputs.frontPct, 30, 70) / 100;
  const b = BALANCE[inputs.balance];
  if (family === "gt7") {
    return gt7Setup(inputs, r, b);
  }
  if (family === "f1") {
    return f1Setup(inputs, b);
  }
  return forzaSetup(inputs, family, r, b);
}
