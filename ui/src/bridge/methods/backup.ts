import type { RestoreReport } from "../notice";

/** What an archive holds, by kind. */
export interface BackupCounts {
  sessions: number;
  laps: number;
  references: number;
  events: number;
  recordings: number;
  dashboards: number;
  tracks: number;
  versions: number;
  settings: number;
  setups?: number;
}

export interface BackupPreview {
  /** Names the archive that was read, until it is restored or discarded. */
  token: string;
  preview: {
    manifest: { counts: BackupCounts };
    conflictingSessions: number;
    warnings: string[];
  };
}

export interface BackupSaved {
  saved: boolean;
  location?: string;
  name?: string;
}

declare module "../methods" {
  interface Methods {
    backup_export(params: { includeRecordings: boolean }): BackupSaved;
    /** Null when the user closed the dialog. */
    backup_preview(params: Record<string, never>): BackupPreview | null;
    backup_restore(params: {
      token: string;
      options: { settings: boolean; dashboards: boolean };
    }): RestoreReport;
    backup_discard(params: { token: string }): null;
  }
}
