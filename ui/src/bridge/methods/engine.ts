import type { GameId } from "@/telemetry/games";
import type { PacketMode, ReferenceMode } from "@/telemetry/records";
import type { EngineSettings } from "../native.generated";

export type { EngineSettings } from "../native.generated";

export type Command =
  | { type: "connectLive"; ip: string; mode: PacketMode }
  | { type: "connectGame"; game: GameId; ip: string | null; port: number | null }
  | { type: "detectGame"; f1Port: number; forzaPort: number }
  | { type: "startDemo"; game: GameId }
  | { type: "chooseGame"; game: GameId }
  | { type: "findPlayStation" | "disconnect" | "requestSnapshot" }
  | { type: "loadReplay"; path: string }
  | { type: "replayPlay" | "replayPause" | "replayRestart" }
  | { type: "replaySeek"; ms: number }
  | { type: "replaySpeed"; speed: number }
  | { type: "setSettings"; settings: EngineSettings }
  | {
      type: "setReference";
      mode: ReferenceMode;
      lap: number | null;
      lapId?: string;
      timeMs?: number;
    }
  | { type: "setStoredReference"; sessionId: string; lap: number; lapId: string; timeMs: number }
  | { type: "setAutoRecord"; enabled: boolean }
  | { type: "startRecording" | "stopRecording" | "resetSession" | "retryPersistence" }
  | { type: "trackRename"; id: string; name: string; layout: string }
  | { type: "trackSetSectors"; id: string; boundaries: number[] }
  | { type: "trackDelete" | "trackDuplicate"; id: string }
  | { type: "trackImport"; json: string }
  | { type: "trackPacksChanged" };

declare module "../methods" {
  interface Methods {
    /** Answers once the engine has the command; what goes wrong later comes as a notice. */
    engine_command(params: { cmd: Command }): null;
    /** How many sessions were removed. */
    apply_retention(params: { days: number }): number;
  }
}
