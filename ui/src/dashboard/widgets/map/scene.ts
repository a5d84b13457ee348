import type { SessionSnapshot } from "@/telemetry/records";
import type { Point } from "@/trackmap/geometry";
import {
  fitRotations,
  fitView,
  LineExtents,
  rotatePoint,
  type MapView,
  type PanelSize,
} from "@/trackmap/projection";
import { worldPath } from "@/trackmap/worldPen";
import type { Palette } from "../../theme/palette";
import { Cached } from "../../runtime/cached";
import { GrowingTrail, MODES_WITH_TRAIL, referenceStrokes, type Stroke } from "./colouring";
import { LapLine } from "./lapLine";
import type { MapOptions } from "./options";
import type { Crumb, Trail } from "./trail";

export interface WorldStroke {
  path: Path2D;
  color: string;
  widthPx: number;
}

/** Everything on the map but the cars. The same object for as long as none of it changes. */
export interface Scenery {
  /** Null without anything to show. */
  fitted: MapView | null;
  /** Null while the track is still being learned. */
  track: LapLine | null;
  sectors: readonly number[];
  line: WorldStroke;
  overlays: WorldStroke[];
}

export interface Trails {
  lap: Trail;
  /** All that was driven while the track was unknown. */
  learned: Trail;
}

/** How far along the line its direction at the start is taken. */
const START_DIRECTION_POINT = 5;

function rotationOf(
  points: readonly Point[],
  { orientation, rotation, mirror }: MapOptions,
): number | undefined {
  const [start, ahead] = [points[0], points[START_DIRECTION_POINT] ?? points.at(-1)];
  if (orientation === "startFinish" && start && ahead) {
    const [dx, dz] = rotatePoint([ahead[0] - start[0], ahead[1] - start[1]], 0, mirror);
    return -Math.PI / 2 - Math.atan2(dz, dx);
  }
  return orientation === "auto"
    ? undefined
    : orientation === "manual"
      ? (rotation * Math.PI) / 180
      : 0;
}

function inWorld({ lines, color, widthPx }: Stroke): WorldStroke {
  return { path: worldPath(lines), color, widthPx };
}

/**
 * The line being learned, as one path and its extents that grow with each new crumb: it is fitted
 * and drawn afresh ten times a second, and may hold up to twenty thousand points, so building it
 * again each time would cost time and memory in proportion to all that has been driven.
 */
class GrowingLine {
  path = new Path2D();
  private extents = new LineExtents([], false);
  private head: Crumb | undefined;

  /** Takes in the crumbs added since the last call; starts again when the oldest ones are gone. */
  follow(crumbs: readonly Crumb[], rotation: number | undefined, mirror: boolean): void {
    const rotations = fitRotations(rotation);
    const { extents } = this;
    if (
      crumbs[0] !== this.head ||
      crumbs.length < extents.count ||
      extents.mirror !== mirror ||
      extents.rotations.length !== rotations.length ||
      extents.rotations.some((turn, index) => turn !== rotations[index])
    ) {
      this.path = new Path2D();
      this.extents = new LineExtents(rotations, mirror);
      this.head = crumbs[0];
    }
    for (const { at } of crumbs.slice(this.extents.count)) {
      if (this.extents.count === 0) {
        this.path.moveTo(at[0], at[1]);
      } else {
        this.path.lineTo(at[0], at[1]);
      }
      this.extents.add(at);
    }
  }

  fit(panel: PanelSize, margin: number): MapView | null {
    return this.extents.fit(panel, margin);
  }
}

/** Builds a map's scenery, redoing only the parts whose source has changed. */
export class MapScene {
  private readonly base = new Cached<Pick<Scenery, "fitted" | "track" | "line">>();
  private readonly reference = new Cached<WorldStroke[]>();
  private readonly trail = new Cached<WorldStroke[]>();
  private readonly whole = new Cached<Scenery>();
  private readonly learned = new GrowingLine();
  private readonly lapTrail: GrowingTrail;

  constructor(
    private readonly options: MapOptions,
    private readonly palette: Palette,
    private readonly trails: Trails,
  ) {
    this.lapTrail = new GrowingTrail(options, palette);
  }

  scenery(session: SessionSnapshot | null, size: PanelSize): Scenery {
    const { options, palette, trails } = this;
    const trackPoints = session?.track.points ?? [];
    const trace = session?.referenceTrace ?? [];
    const sectors = session?.track.sectors ?? [];
    // Every session event brings new arrays, so they are told apart by what they describe.
    const referenceKey = `${session?.reference?.lapId}|${session?.reference?.timeMs}|${trace.length}`;
    const lineKey =
      trackPoints.length > 0
        ? `${session?.track.id}|${trackPoints.length}|${session?.track.lengthM}`
        : `${trails.learned.version}|${referenceKey}`;
    const trailKey = MODES_WITH_TRAIL.includes(options.mode) && trails.lap.version;

    const base = this.base.get([lineKey, size], () => this.buildBase(session, size));
    const reference = this.reference.get([referenceKey], () =>
      referenceStrokes(trace, options, palette).map(inWorld),
    );
    // The strokes' paths grow in place; a new list tells that they have.
    const trail = this.trail.get([trailKey], () => {
      this.lapTrail.follow(trails.lap.crumbs);
      return [...this.lapTrail.strokes];
    });
    return this.whole.get([base, reference, trail, sectors.join()], () => ({
      ...base,
      sectors,
      overlays: [...reference, ...trail],
    }));
  }

  private buildBase(session: SessionSnapshot | null, size: PanelSize) {
    const { padding, mirror, trackColor, lineWidth } = this.options;
    const crumbs = this.trails.learned.crumbs;
    if (!session?.track.points.length && crumbs.length > 1) {
      const start = crumbs.slice(0, START_DIRECTION_POINT + 1).map(({ at }) => at);
      this.learned.follow(crumbs, rotationOf(start, this.options), mirror);
      return {
        fitted: this.learned.fit(size, padding),
        track: null,
        line: { path: this.learned.path, color: trackColor, widthPx: lineWidth },
      };
    }
    const track =
      session && session.track.points.length > 0 ? new LapLine(session.track.points) : null;
    const line = track?.points ?? [];
    const shown =
      line.length > 1 ? line : (session?.referenceTrace ?? []).map(({ x, z }): Point => [x, z]);
    return {
      fitted: fitView(shown, size, {
        margin: padding,
        mirror,
        rotation: rotationOf(shown, this.options),
      }),
      track,
      line: { path: worldPath([shown], track !== null), color: trackColor, widthPx: lineWidth },
    };
  }
}
