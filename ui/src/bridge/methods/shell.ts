import type { Game } from "@/telemetry/games";
import type { ChannelDef } from "@/telemetry/registry";
import type { AppInfo, MonitorEntry } from "../native.generated";

export type { AppInfo, MonitorEntry } from "../native.generated";

export type LogLevel = "error" | "warn" | "info";

/** The catalogue that the page's generated registry holds too. */
export interface GameCatalog {
  games: Omit<Game, "channels" | "direct">[];
  /** False: the games that publish telemetry in shared memory do so on Windows only. */
  sharedMemory: boolean;
}

declare module "../methods" {
  interface Methods {
    app_info(): AppInfo;
    games(): GameCatalog;
    registry(): { channels: Omit<ChannelDef, "index">[] };
    log(params: { level: LogLevel; message: string }): null;
    diagnostic_log(): string;
    reset_app_data(): null;
    frame_ack(): null;
    flushed(params: { requestId: number; ok: boolean }): null;

    open_window(params: { page: string; title: string }): null;
    /** The pages open in windows of their own. */
    list_windows(): string[];
    list_monitors(): MonitorEntry[];
    set_fullscreen(params: {
      fullscreen: boolean;
      monitor: number | null;
      borderless: boolean;
    }): null;
    is_fullscreen(): boolean;
    keep_awake(params: { on: boolean }): null;
    set_immersive(params: { on: boolean }): null;

    notify(params: { title: string; body: string }): null;
    notify_permission(params: { ask: boolean }): boolean;
    ensure_local_network(): { granted: boolean };
    ensure_microphone(): { granted: boolean };
    local_addresses(): string[];
    open_bug_report(params: { url: string }): null;
    open_support(params: { url: string }): null;
  }
}
