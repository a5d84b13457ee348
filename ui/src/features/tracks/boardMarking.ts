/** Where a board stands when the driver has stopped the car beside it. */
import { roundTo } from "@/base/numbers";
import { boardNear, distanceAlongTrack } from "@/features/boards/placement";
import type { NewMark } from "@/features/boards/store";
import type { Point, TrackGeometry } from "@/trackmap/geometry";

export const BOARD_NUMBERS = [300, 250, 200, 150, 100, 50] as const;
export const FEET_TO_M = 0.3048;
/** A shorter move may be the car rocking on the spot, which says nothing of its heading. */
const HEADING_MOVE_M = 1.5;
const STOPPED_BELOW_MPS = 0.55;
/** From the driver's eyes to the side mirror, which the driver lines up with the board. */
const MIRROR_AHEAD_M = 0.8;
/** Farther from the estimate than this, the mark and the map do not speak of the same corner. */
const MAX_OFFSET_M = 400;

export interface CarOnTrack {
  position: Point | null;
  /** The unit vector of the last move longer than 1.5 m; zero until the car has moved. */
  heading: Point;
  stopped: boolean;
  /** Where the last counted move began. */
  anchor: Point | null;
}

export const PARKED: CarOnTrack = { position: null, heading: [0, 0], stopped: false, anchor: null };

/** The car after one more reading of its position and speed; NaN readings leave no position. */
export function followCar(car: CarOnTrack, x: number, z: number, speedMps: number): CarOnTrack {
  if (!Number.isFinite(x) || !Number.isFinite(z)) {
    return { ...car, position: null };
  }
  const position: Point = [x, z];
  const stopped = Number.isFinite(speedMps) && speedMps < STOPPED_BELOW_MPS;
  const anchor = car.anchor ?? position;
  const movedM = Math.hypot(x - anchor[0], z - anchor[1]);
  if (movedM <= HEADING_MOVE_M) {
    return { ...car, position, stopped, anchor };
  }
  const heading: Point = [(x - anchor[0]) / movedM, (z - anchor[1]) / movedM];
  return { position, heading, stopped, anchor: position };
}

export type Readiness = "noPosition" | "noCar" | "noTrack" | "unnamed" | "ready" | "stop";

/** What keeps the driver from marking a board now, the first that applies; else how to mark one. */
export function readinessOf(state: {
  hasPosition: boolean;
  hasData: boolean;
  car: CarOnTrack;
  /** The map of the live track, once there is one, and the key that names it. */
  geometry: TrackGeometry | null;
  trackKey: string | null;
}): Readiness {
  if (!state.hasPosition) {
    return "noPosition";
  }
  if (!state.car.position || !state.hasData) {
    return "noCar";
  }
  if (!state.trackKey) {
    // A learned track that nobody has named yet could be any circuit: its marks would name none.
    return state.geometry ? "unnamed" : "noTrack";
  }
  return state.car.stopped ? "ready" : "stop";
}

export const boardDistanceM = (n: number, feet: boolean) => (feet ? n * FEET_TO_M : n);

export interface BoardChoice {
  n: number;
  feet: boolean;
  left: boolean;
}

/** The mark of a board level with the stopped car's mirror, placed against the map's corners. */
export function markBoard(
  geometry: TrackGeometry,
  car: { position: Point; heading: Point },
  choice: BoardChoice,
): Omit<NewMark, "gameId" | "trackKey" | "trackName"> {
  const [x, z] = car.position;
  const board: Point = [x + car.heading[0] * MIRROR_AHEAD_M, z + car.heading[1] * MIRROR_AHEAD_M];
  const own = boardNear(geometry, choice.n, board);
  const entryM = own?.entryM ?? null;
  return {
    ...choice,
    x: roundTo(board[0], 1),
    z: roundTo(board[1], 1),
    entryM,
    corner: own?.corner ?? null,
    alongM: distanceAlongTrack(geometry, board),
    estimatedM: entryM === null ? null : roundTo(entryM - boardDistanceM(choice.n, choice.feet), 1),
  };
}

/** How far, in whole metres, the mark stands past (or before) the map's estimate; null unknown. */
export function offsetFromEstimate(
  mark: Pick<NewMark, "n" | "feet" | "entryM" | "alongM">,
): { metres: number; after: boolean } | null {
  if (mark.entryM === null || mark.alongM === null) {
    return null;
  }
  const offsetM = mark.alongM - (mark.entryM - boardDistanceM(mark.n, mark.feet));
  if (Math.abs(offsetM) > MAX_OFFSET_M) {
    return null;
  }
  return { metres: Math.round(Math.abs(offsetM)), after: offsetM >= 0 };
}
