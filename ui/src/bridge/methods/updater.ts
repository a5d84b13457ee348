export interface UpdateSnapshot {
  phase:
    | "idle"
    | "checking"
    | "available"
    | "downloading"
    | "preparing"
    | "installing"
    | "restartRequired"
    | "error"
    | "unsupported";
  currentVersion: string;
  available: { version: string; notes: string | null } | null;
  downloadedBytes: number;
  totalBytes: number | null;
  blocker: "recording" | "remote" | "maintenance" | "session" | "closing" | null;
  unsupportedReason: "platform" | "package" | "development" | null;
  restartRequired: boolean;
  error: { code: "network" | "signature" | "persistence" | "install"; detail: string } | null;
}

declare module "../methods" {
  interface Methods {
    updater_status(): UpdateSnapshot;
    updater_check(): UpdateSnapshot;
    updater_apply(): UpdateSnapshot;
    updater_restart(): UpdateSnapshot;
  }
}

declare module "../events" {
  interface Events {
    update: UpdateSnapshot;
  }
}
