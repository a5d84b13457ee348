import { MARK_KERB, type Point, type TrackGeometry } from "./geometry";

/** How far from an edge a kerb mark may lie and still belong to it. */
const KERB_REACH_M = 3;

function kerbFinder({ marks, markSize }: TrackGeometry): (point: Point) => boolean {
  if (!(markSize > 0)) {
    return () => false;
  }
  const cell = (metres: number) => Math.floor(metres / markSize);
  const reach = Math.ceil(KERB_REACH_M / markSize);
  // Every cell within reach of a kerb mark, by column, so that a point asks about its own cell
  // only: an edge has thousands of points, and the map builds its kerbs whenever its track changes.
  const near = new Map<number, Set<number>>();
  for (const [x, z, kind] of marks) {
    if (kind !== MARK_KERB) {
      continue;
    }
    const column = cell(x);
    const row = cell(z);
    for (let dx = -reach; dx <= reach; dx++) {
      let rows = near.get(column + dx);
      if (!rows) {
        rows = new Set();
        near.set(column + dx, rows);
      }
      for (let dz = -reach; dz <= reach; dz++) {
        rows.add(row + dz);
      }
    }
  }
  return ([x, z]) => near.get(cell(x))?.has(cell(z)) === true;
}

/** A single point that differs from both its neighbours is noise, and joins them. */
function smoothed(flags: boolean[]): boolean[] {
  return flags.map((flag, index) => {
    const before = flags.at(index - 1);
    return before === flags[(index + 1) % flags.length] ? before === true : flag;
  });
}

/** The stretches of both edges along which the wheels have found a kerb. */
export function kerbRuns(geometry: TrackGeometry): Point[][] {
  const isKerb = kerbFinder(geometry);
  const runs: Point[][] = [];
  for (const edge of [geometry.left, geometry.right]) {
    const flags = smoothed(edge.map(isKerb));
    edge.forEach((point, index) => {
      if (flags[index] && flags[index - 1]) {
        runs.at(-1)?.push(point);
      } else if (flags[index]) {
        runs.push([point]);
      }
    });
  }
  return runs;
}
