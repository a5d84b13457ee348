import { MARK_KERB, type Point, type TrackGeometry } from "./geometry";

/** How far from an edge a kerb mark may lie and still belong to it. */
const KERB_REACH_M = 3;

function kerbFinder({ marks, markSize }: TrackGeometry): (point: Point) => boolean {
  const cell = (metres: number) => Math.floor(metres / markSize);
  const cells = new Set(
    marks.filter(([, , kind]) => kind === MARK_KERB).map(([x, z]) => `${cell(x)},${cell(z)}`),
  );
  const reach = Math.ceil(KERB_REACH_M / markSize);
  const steps = Array.from({ length: 2 * reach + 1 }, (_, index) => index - reach);
  return ([x, z]) =>
    cells.size > 0 &&
    steps.some((dx) => steps.some((dz) => cells.has(`${cell(x) + dx},${cell(z) + dz}`)));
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
