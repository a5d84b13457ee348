/** Where braking boards stand on a track. */
import { roundTo } from "@/base/numbers";
import {
  centreLine,
  distance,
  type BrakingBoard,
  type Point,
  type TrackBoard,
  type TrackGeometry,
} from "@/trackmap/geometry";

const SAME_BOARD_M = 10;
const SAME_CORNER_M = 160;
const NEAR_TRACK_M = 60;

/** A board that a driver has marked. */
export interface PlacedBoard {
  trackKey: string;
  n: number;
  feet: boolean;
  left: boolean;
  x: number;
  z: number;
}

export interface CommunityBoard extends PlacedBoard {
  /** How many drivers' marks are behind it. */
  count: number;
}

const spotOf = ({ x, z }: { x: number; z: number }): Point => [x, z];

/** What marks are filed under; a map without one cannot be marked. */
export function trackKeyOf(geometry: TrackGeometry): string | null {
  return geometry.key ?? geometry.id;
}

export function isSameBoard(a: PlacedBoard, b: PlacedBoard): boolean {
  return a.trackKey === b.trackKey && a.n === b.n && distance(spotOf(a), spotOf(b)) <= SAME_BOARD_M;
}

function nearestBoard(boards: readonly TrackBoard[], point: Point): TrackBoard | undefined {
  const awayM = (board: TrackBoard) => distance(spotOf(board), point);
  return boards
    .filter((board) => awayM(board) <= SAME_CORNER_M)
    .sort((a, b) => awayM(a) - awayM(b))[0];
}

/** The track's own board of that number which a mark at `point` stands for. */
export function boardNear(
  geometry: TrackGeometry,
  n: number,
  point: Point,
): TrackBoard | undefined {
  return nearestBoard(
    geometry.boards.filter((board) => board.n === n),
    point,
  );
}

/** Metres along the centre line to its point nearest to `point`; null far from the track. */
export function distanceAlongTrack(geometry: TrackGeometry, point: Point): number | null {
  if (geometry.left.length < 2 || geometry.left.length !== geometry.right.length) {
    return null;
  }
  let nearest = { awayM: Infinity, alongM: 0 };
  let alongM = 0;
  centreLine(geometry).forEach((centre, index, line) => {
    alongM += distance(line[index - 1] ?? centre, centre);
    const awayM = distance(centre, point);
    if (awayM < nearest.awayM) {
      nearest = { awayM, alongM };
    }
  });
  return nearest.awayM <= NEAR_TRACK_M ? roundTo(nearest.alongM, 1) : null;
}

/** The boards to draw on a track. Where drivers have marked a corner, its estimates give way. */
export function boardsOfTrack(
  geometry: TrackGeometry,
  marked: { community: readonly CommunityBoard[]; mine: readonly PlacedBoard[] },
): BrakingBoard[] {
  const here = (board: PlacedBoard) => board.trackKey === trackKeyOf(geometry);
  const community = marked.community.filter(here);
  const mine = marked.mine
    .filter(here)
    .filter((mark) => !community.some((board) => isSameBoard(board, mark)));
  const own = geometry.boards.filter(({ x, z }) => Number.isFinite(x) && Number.isFinite(z));
  const estimates = own.filter((board) => board.source === "estimated");
  const markedCorners = new Set(
    [...community, ...mine].map((mark) => nearestBoard(estimates, spotOf(mark))?.corner),
  );
  return [
    ...own.filter((board) => board.source !== "estimated" || !markedCorners.has(board.corner)),
    ...community.map((board) => ({ ...board, source: "community" as const })),
    ...mine.map((mark) => ({ ...mark, source: "mine" as const })),
  ];
}
