export interface PackSummary {
  game: string;
  surveyed: number;
  built: string;
  layouts: number;
}

export interface WorldSummary {
  circuits: number;
  built: string;
}

declare module "@/bridge/methods" {
  interface Methods {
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
    }): { improved: number; info: PackSummary | null };
    track_world_refresh(params: { files: Record<string, string>; built: string }): {
      circuits: number;
    };
  }
}

/** What the native side takes of a downloaded GT7 bundle. */
export interface Bundle {
  meta: { updated_at: string };
  edges: { x: unknown; z: unknown; hx: unknown; hz: unknown; side: unknown; kind: unknown }[];
  corners: { name: unknown; apex: unknown }[];
  sections: { name: unknown; start: unknown; end: unknown }[];
}

declare module "@/bridge/methods" {
  interface Methods {
    /** The track's own file. */
    track_json(params: { id: string; game: string }): unknown;
  }
}
