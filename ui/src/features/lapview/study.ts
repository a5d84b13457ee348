/** What the lap view shares with its panels. Panels draw from it on every display frame. */
import { createContext, use } from "react";
import type { StoredSession } from "@/bridge/methods/sessions";
import type { LapPick } from "@/bridge/methods/laps";
import type { BrakingBoard, Point, TrackGeometry } from "@/trackmap/geometry";
import type { MapView as Fit } from "@/trackmap/projection";
import type { ReplayClock } from "./clock";
import type { Corner } from "./corners";
import type { PassedBoard } from "./lapBoards";
import { headAt, type Head, type PreparedTrace, type Sync } from "./trace";

export const MAX_MAP_ZOOM = 40;

/** How one map panel is looking at the track. */
export interface MapLook {
  zoom: number;
  /** In the rotated frame; null: the fitted centre. */
  centre: Point | null;
  follow: boolean;
}

export const FITTED_LOOK: MapLook = { zoom: 1, centre: null, follow: true };

/** The panels' views of the track, and how each fits its panel. Changed in place, per frame. */
export class MapLooks {
  readonly looks = new Map<string, MapLook>();
  readonly fits = new Map<string, { fit: Fit; width: number; height: number }>();

  look(id: string): MapLook {
    return this.looks.get(id) ?? FITTED_LOOK;
  }

  set(id: string, look: MapLook): void {
    this.looks.set(id, look);
  }

  reset(): void {
    this.looks.clear();
  }
}

export interface StudyColors {
  a: string;
  b: string;
  brake: string;
  coast: string;
  throttle: string;
  road: string;
  grid: string;
  text: string;
  muted: string;
  background: string;
}

export interface LapStudy {
  a: PreparedTrace;
  /** Null in single mode. */
  b: PreparedTrace | null;
  names: readonly [string, string];
  rows: readonly [StoredSession | undefined, StoredSession | undefined];
  picks: readonly [LapPick, LapPick | null];
  colors: StudyColors;
  setDriverColor(slot: 0 | 1, color: string): void;
  clock: ReplayClock;
  sync: Sync;
  corners: readonly Corner[];
  focus: Corner | null;
  setFocus(corner: Corner | null): void;
  geometry: TrackGeometry | null;
  boards: readonly BrakingBoard[];
  /** Each lap's boards in the order it passed them. */
  passed: readonly [readonly PassedBoard[], readonly PassedBoard[]];
  /** Every second point of both laps. */
  fitPoints: readonly Point[];
  /** Both laps (or A alone) have positions. */
  hasPositions: boolean;
  looks: MapLooks;
  /** The first map panel, which the minimap follows. */
  primaryMap: string | null;
  seekFraction(fraction: number): void;
}

const heads = new WeakMap<LapStudy, { clockMs: number; head: Head }>();

/** Where the replay is now; worked out once per clock value. */
export function headOf(study: LapStudy): Head {
  const { clockMs } = study.clock.get();
  const known = heads.get(study);
  if (known?.clockMs === clockMs) {
    return known.head;
  }
  const head = headAt(study.a, study.b, study.sync, clockMs);
  heads.set(study, { clockMs, head });
  return head;
}

export const StudyContext = createContext<LapStudy | null>(null);

export function useStudy(): LapStudy {
  const study = use(StudyContext);
  if (!study) {
    throw new Error("a panel outside its lap view");
  }
  return study;
}
