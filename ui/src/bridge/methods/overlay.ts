import type {
  OverlayServerAddress,
  OverlayWindowState as GameOverlayState,
} from "../native.generated";

/** A remote engineer's message to the driver, as the driver's app passes it on. */
export interface EngineerMessage {
  kind: string;
  text: string;
}

export type {
  OverlayServerAddress,
  OverlayWindowState as GameOverlayState,
} from "../native.generated";

declare module "../methods" {
  interface Methods {
    overlay_start(params: { port?: number; lanKey?: string }): OverlayServerAddress;
    overlay_status(): OverlayServerAddress;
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
