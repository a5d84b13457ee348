import type { Point, TrackGeometry } from "@/bridge/methods/tracks";

export type {
  BoardSource,
  BrakingBoard,
  Point,
  SurfaceMark,
  TrackBoard,
  TrackGeometry,
} from "@/bridge/methods/tracks";

/** The surface bits of a mark. */
export const MARK_KERB = 2;
export const MARK_GRASS = 4;
export const MARK_SAND = 8;
export const MARK_DIRT = 16;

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
