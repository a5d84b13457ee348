/** Which cars are around the driver's own, and how urgently each side calls for attention. */
import type { CarStanding } from "@/telemetry/records";
import { distance, type Point } from "@/trackmap/geometry";

export const CAR_LENGTH_M = 4.6;
/** Nearer than this a car is in line; further it is on another part of the track. */
const MIN_SIDE_M = 1;
const MAX_SIDE_M = 7;
const MIN_HEADING_STEP_M = 0.8;
/** A longer step is a reset or a rewind, not driving. */
const MAX_HEADING_STEP_M = 50;

/** Values of `race.carLeftRight`, the game's own spotter. */
const SPOTTED_LEFT = [2, 4, 5];
const SPOTTED_RIGHT = [3, 4, 6];

/** 0 clear, 1 approaching, 2 close, 3 overlapping. */
export type Threat = 0 | 1 | 2 | 3;

export interface NearCar {
  number: string;
  aheadM: number;
  /** Null when the game only tells how far round the lap the car is. */
  rightM: number | null;
}

export interface OwnCar {
  position: Point;
  /** A unit vector; null until the car has moved. */
  heading: Point | null;
  lapFraction: number;
}

/** Works out the direction of travel from successive positions. */
export class HeadingTracker {
  heading: Point | null = null;
  private last: Point | null = null;

  update(position: Point): void {
    const step = distance(position, this.last ?? position);
    if (this.last && step > MIN_HEADING_STEP_M && step < MAX_HEADING_STEP_M) {
      this.heading = [(position[0] - this.last[0]) / step, (position[1] - this.last[1]) / step];
    }
    if (step > MIN_HEADING_STEP_M || (!this.last && step === 0)) {
      this.last = position;
    }
  }
}

function positionOf(car: CarStanding | undefined): Point | null {
  return car?.x == null || car.z == null ? null : [car.x, car.z];
}

function offsetOf(car: CarStanding, own: OwnCar, trackLengthM: number): Omit<NearCar, "number"> {
  const position = positionOf(car);
  if (position && own.heading) {
    const [dx, dz] = [position[0] - own.position[0], position[1] - own.position[1]];
    const [headingX, headingZ] = own.heading;
    return { aheadM: dx * headingX + dz * headingZ, rightM: dz * headingX - dx * headingZ };
  }
  const laps = (car.lapFraction ?? NaN) - own.lapFraction;
  return {
    aheadM: trackLengthM > 0 ? (laps - Math.round(laps)) * trackLengthM : NaN,
    rightM: null,
  };
}

export function nearCars(
  standings: readonly CarStanding[],
  now: OwnCar,
  trackLengthM: number,
  rangeM: number,
): NearCar[] {
  // Standings come twice a second, in which a car covers 40 m: they must be compared with where
  // the driver was at that same moment, not with the latest frame.
  const player = standings.find((car) => car.player);
  const own = {
    ...now,
    position: positionOf(player) ?? now.position,
    lapFraction: player?.lapFraction ?? now.lapFraction,
  };
  return standings
    .filter((car) => !car.player && !car.out && !car.inPit)
    .map((car) => ({ number: car.number ?? "", ...offsetOf(car, own, trackLengthM) }))
    .filter(({ aheadM, rightM }) => Math.abs(aheadM) <= rangeM && Math.abs(rightM ?? 0) <= rangeM);
}

export function threatOf({ aheadM, rightM }: NearCar): Threat {
  const sideM = Math.abs(rightM ?? 0);
  if (sideM < MIN_SIDE_M || sideM > MAX_SIDE_M) {
    return 0;
  }
  return ([3, 2, 1] as const)[Math.floor(Math.abs(aheadM) / CAR_LENGTH_M)] ?? 0;
}

export function sideThreats(
  cars: readonly NearCar[],
  spotter: number,
): { left: Threat; right: Threat } {
  const worst = (side: number, spotted: number[]) =>
    cars
      .filter(({ rightM }) => Math.sign(rightM ?? 0) === side)
      .map(threatOf)
      .reduce(
        (highest, threat) => (threat > highest ? threat : highest),
        spotted.includes(spotter) ? 3 : 0,
      );
  return { left: worst(-1, SPOTTED_LEFT), right: worst(1, SPOTTED_RIGHT) };
}
