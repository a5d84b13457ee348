import type {
  BoardSource as TrackBoardSource,
  BrakingBoard as TrackBoard,
  PackRefreshResult,
  PackSummary,
  Point,
  TrackCatalog,
  TrackMap as TrackGeometry,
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
  Point,
  SurfaceMark,
  TrackCatalog,
  TrackMap as TrackGeometry,
  WorldSummary,
} from "../native.generated";

/** The track's own boards, and those of the drivers' marks, which the page adds to them. */
export type BoardSource = TrackBoardSource | "community" | "mine";

/** Written here, not generated: the drivers' own and community boards are drawn with the track's. */
export interface BrakingBoard extends Pick<TrackBoard, "n" | "feet" | "x" | "z"> {
  source: BoardSource;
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
