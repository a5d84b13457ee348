import type { GameId } from "@/telemetry/games";

/** Written here, not generated: the native reply leaves `label` out when it is empty. */
export interface VersionInfo {
  id: string;
  at: number;
  label?: string;
  bytes: number;
}

declare module "../methods" {
  interface Methods {
    load_app_settings(): string | null;
    save_app_settings(params: { json: string; origin: string }): null;
    load_document(params: { game: GameId }): string | null;
    save_document(params: { json: string; game: GameId; origin: string }): null;

    version_save(params: { label: string; json: string; game: GameId }): VersionInfo;
    version_list(params: { game: GameId }): VersionInfo[];
    version_load(params: { id: string; game: GameId }): string | null;
    version_delete(params: { id: string; game: GameId }): null;
  }
}
