import type { OverlayWindowState as GameOverlayState } from "../native.generated";

export interface OverlayServer {
  port?: number | null;
  /** Set while the server accepts the home network. */
  lanIp?: string | null;
}

/** A remote engineer's message to the driver, as the driver's app passes it on. */
export interface EngineerMessage {
  kind: string;
  text: string;
}

export type { OverlayWindowState as GameOverlayState } from "../native.generated";

declare module "../methods" {
  interface Methods {
    overlay_start(params: { port?: number; lanKey?: string }): OverlayServer;
    overlay_status(): OverlayServer;
    overlay_stop(): null;
    overlay_state(): GameOverlayState;
    overlay_show(params: { shown: boolean }): GameOverlayState;
    overlay_edit(params: { editing: boolean }): GameOverlayState;
    overlay_shortcuts(params: { toggle: string; edit: string }): { failed: ("toggle" | "edit")[] };
  }
}

declare module "../events" {
  interface Events {
    overlay: GameOverlayState;
    engineerMessage: EngineerMessage;
  }
}
