/** Metres on the horizontal plane of the game's world. */
export type Point = readonly [x: number, z: number];

export const MARK_KERB = 2;
export const MARK_GRASS = 4;
export const MARK_SAND = 8;
export const MARK_DIRT = 16;

/** A spot where the wheels met something other than asphalt. */
export type SurfaceMark = readonly [x: number, z: number, kind: number];

export type BoardSource = "estimated" | "confirmed" | "community" | "mine";

export interface BrakingBoard {
  /** The distance written on the board. */
  n: number;
  feet: boolean;
  x: number;
  z: number;
  source: BoardSource;
}

export interface TrackBoard extends BrakingBoard {
  left: boolean;
  corner: number;
  /** Metres along the line to the corner's first point. */
  entryM: number;
  reference?: string;
}

/** The drawing of a circuit, as the native side answers `track_map`. */
export interface TrackGeometry {
  id: string | null;
  key: string | null;
  name: string;
  layout: string;
  quality: "surveyed" | "reference" | "approximate" | "learned";
  closed: boolean;
  /** The two edges, point for point across the road. */
  left: Point[];
  right: Point[];
  walls: Point[][];
  runoff: Point[][];
  labels: { name: string; x: number; z: number }[];
  boards: TrackBoard[];
  marks: SurfaceMark[];
  /** Metres covered by one mark. */
  markSize: number;
  surfaceLaps: number;
}

export function distance(a: Point, b: Point): number {
  return Math.hypot(a[0] - b[0], a[1] - b[1]);
}

/** The road as quadrilaterals between consecutive edge points. */
export function roadQuads({ left, right, closed }: TrackGeometry): Point[][] {
  return left.flatMap((from, index) => {
    const next = closed ? (index + 1) % left.length : index + 1;
    const [leftNext, rightNext, rightFrom] = [left[next], right[next], right[index]];
    return leftNext && rightNext && rightFrom ? [[from, leftNext, rightNext, rightFrom]] : [];
  });
}

export function centreLine({ left, right }: TrackGeometry): Point[] {
  return left.map(([x, z], index) => {
    const [acrossX, acrossZ] = right[index] ?? [x, z];
    return [(x + acrossX) / 2, (z + acrossZ) / 2];
  });
}
