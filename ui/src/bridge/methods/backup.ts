import type { BackupCounts } from "../native.generated";
import type { RestoreReport } from "../notice";

// What an archive holds, by kind; `settings` says whether it holds settings files at all.
export type { BackupCounts } from "../native.generated";

/** What the native side tells of an archive it wrote or read. */
export interface BackupSummary {
  manifest: { counts: BackupCounts };
  conflictingSessions: number;
  warnings: string[];
  /** Damaged documents that an export left out; a preview has none. */
  leftOut: string[];
}

export interface BackupPreview {
  /** Names the archive that was read, until it is restored or discarded. */
  token: string;
  preview: BackupSummary;
}

/**
 * Not saved when the user closed the dialog. `location` "files" puts the archive, under `name`, in
 * the app's folder of a phone's Files.
 */
export type BackupSaved =
  | { saved: false }
  | { saved: true; preview: BackupSummary; location?: string | null; name?: string | null };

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
