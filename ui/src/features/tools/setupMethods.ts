import type { GameId } from "@/telemetry/games";

export interface SetupParameter {
  key: string;
  value: number;
  unit: string;
}

export interface SavedSetup {
  id: string;
  name: string;
  notes: string;
  gameId: GameId;
  carKey: string;
  carName: string;
  /** Only a setup for one track layout has one. */
  trackKey?: string | null;
  trackName?: string | null;
  createdMs: number;
  parameters: SetupParameter[];
}

declare module "@/bridge/methods" {
  interface Methods {
    /** Newest first. */
    setup_library(): SavedSetup[];
    setup_save(params: {
      sessionId: string;
      name: string;
      notes: string;
      trackSpecific: boolean;
      parameters: SetupParameter[];
    }): SavedSetup;
    setup_update(params: { id: string; name: string; notes: string }): SavedSetup;
    /** Copies declared on sessions stay. */
    setup_delete(params: { id: string }): unknown;
  }
}
