import type {
  BrakingBoard as TrackBoard,
  MapQuality,
  PackLabel,
  PackRefreshResult,
  PackSummary,
  TrackCatalog,
  WorldSummary,
} from "../native.generated";
import type { GameId } from "@/telemetry/games";

export type {
  BrakingBoard as TrackBoard,
  CatalogCircuit,
  CatalogLayout,
  MapQuality,
  PackLabel,
  PackRefreshResult,
  PackSummary,
  TrackCatalog,
  WorldSummary,
} from "../native.generated";

/** Metres on the horizontal plane of the game's world. */
export type Point = readonly [x: number, z: number];

/** A spot where the wheels met something other than asphalt. */
export type SurfaceMark = readonly [x: number, z: number, kind: number];

export type BoardSource = "estimated" | "confirmed" | "community" | "mine";

/** Written here, not generated: the drivers' own and community boards are drawn with the track's. */
export interface BrakingBoard {
  /** The distance written on the board. */
  n: number;
  feet: boolean;
  x: number;
  z: number;
  source: BoardSource;
}

/**
 * The drawing of a circuit, as the native side answers `track_map`. Written here, not generated:
 * its points travel as arrays, a form the native side's declarations have no words for.
 */
export interface TrackGeometry {
  id: string | null;
  key: string | null;
  name: string;
  layout: string;
  quality: MapQuality;
  closed: boolean;
  /** The two edges, point for point across the road. */
  left: Point[];
  right: Point[];
  walls: Point[][];
  runoff: Point[][];
  labels: PackLabel[];
  boards: TrackBoard[];
  marks: SurfaceMark[];
  /** Metres covered by one mark. */
  markSize: number;
  surfaceLaps: number;
}

/** What the native side takes of a downloaded GT7 bundle. */
export interface Bundle {
  meta: { updated_at: string };
  edges: { x: unknown; z: unknown; hx: unknown; hz: unknown; side: unknown; kind: unknown }[];
  corners: { name: unknown; apex: unknown }[];
  sections: { name: unknown; start: unknown; end: unknown }[];
}

declare module "../methods" {
  interface Methods {
    /** The text of the track's own file. */
    track_json(params: { id: string; game: string }): string;
    /** Without a game, the tracks of every game are tried. */
    track_map(params: { path: readonly Point[]; game?: GameId }): TrackGeometry | null;
    track_catalog(params: { game: string }): TrackCatalog | null;
    track_pack_info(params: { game: "gt7" }): PackSummary | null;
    track_world_info(): WorldSummary | null;
    /** The bundle paths of the index that the installed pack lacks or has older. */
    track_pack_needs(params: { game: "gt7"; index: unknown }): string[];
    track_pack_refresh(params: {
      game: "gt7";
      index: unknown;
      signatures: unknown;
      bundles: Record<string, Bundle>;
      built: string;
    }): PackRefreshResult;
    track_world_refresh(params: { files: Record<string, string>; built: string }): {
      circuits: number;
    };
  }
}
