import { live } from "@/telemetry/live";
import { distance, type Point } from "@/trackmap/geometry";
import { wheelChannels } from "../wheels";

const SPACING_M = 3;
const MAX_CRUMBS = 20_000;

/** Values of the surface channels: the kerb, then everything that is off the track. */
const KERB = 2;
const SURFACES = wheelChannels("surface.*");

export interface Crumb {
  at: Point;
  deltaMs: number;
  surface: "asphalt" | "kerb" | "offTrack";
}

function surfaceUnderCar(): Crumb["surface"] {
  const surfaces = SURFACES.map((id) => live.readId(id));
  if (surfaces.some((surface) => surface > KERB)) {
    return "offTrack";
  }
  return surfaces.includes(KERB) ? "kerb" : "asphalt";
}

/** Where the car has been, every few metres. */
export class Trail {
  crumbs: Crumb[] = [];
  /** Changes whenever the crumbs do. */
  version = 0;

  follow(position: Point): void {
    const last = this.crumbs.at(-1);
    if (!position.every(Number.isFinite) || (last && distance(last.at, position) <= SPACING_M)) {
      return;
    }
    this.crumbs.push({
      at: position,
      deltaMs: live.readId("delta.live"),
      surface: surfaceUnderCar(),
    });
    if (this.crumbs.length > MAX_CRUMBS) {
      this.crumbs.shift();
    }
    this.version++;
  }

  clear(): void {
    this.crumbs = [];
    this.version++;
  }
}
