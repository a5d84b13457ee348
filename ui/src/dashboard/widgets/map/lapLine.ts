import { distance, type Point } from "@/trackmap/geometry";

/** A closed line on which places can be found by their fraction of the lap. */
export class LapLine {
  private readonly loop: readonly Point[];
  /** How far round each point of the loop is. */
  private readonly fractions: number[];

  constructor(readonly points: readonly Point[]) {
    this.loop = [...points, ...points.slice(0, 1)];
    let lengthM = 0;
    const distances = this.loop.map(
      (point, index) => (lengthM += distance(point, this.loop[index - 1] ?? point)),
    );
    this.fractions = distances.map((metres) => metres / lengthM);
  }

  /** Fractions outside 0 to 1 wrap round. */
  pointAt(lapFraction: number): Point {
    const fraction = lapFraction - Math.floor(lapFraction);
    const next = this.fractions.findIndex((at) => at > fraction);
    const [from, to] = [this.loop[next - 1], this.loop[next]];
    const [start = 0, end = 1] = [this.fractions[next - 1], this.fractions[next]];
    if (!from || !to) {
      return [NaN, NaN];
    }
    const share = (fraction - start) / (end - start);
    return [from[0] + (to[0] - from[0]) * share, from[1] + (to[1] - from[1]) * share];
  }

  /** The fraction of the line's nearest point; NaN for an unknown position. */
  fractionNear([x, z]: Point): number {
    let nearest = -1;
    let nearestSquared = Infinity;
    this.points.forEach((point, index) => {
      const squared = (point[0] - x) ** 2 + (point[1] - z) ** 2;
      if (squared < nearestSquared) {
        nearest = index;
        nearestSquared = squared;
      }
    });
    return this.fractions[nearest] ?? NaN;
  }
}
