/** Lap exports and session files: what the sessions page saves and opens. */
import { request } from "@/bridge/bridge";
import type { ImportedSession } from "@/bridge/methods/library";
import type { StoredSession } from "@/bridge/methods/sessions";
import { t } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { openTextFile, saveBinaryFile, saveTextFile } from "@/platform/files";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { toast } from "@/state/toasts";
import type { LapSummary } from "@/telemetry/records";
import { sessionFileName } from "./library";

const SESSION_FILE = { filter: "Corvane session", ext: "gt7session" } as const;

/** One lap when given, else every lap of the session with a trace. */
export async function exportLaps(
  sessionId: string,
  format: "csv" | "motec",
  lap?: LapSummary,
): Promise<void> {
  try {
    const params = lap
      ? {
          sessionId,
          format,
          ...(lap.lapId ? { lapId: lap.lapId } : {}),
          lap: lap.number,
          timeMs: lap.timeMs,
        }
      : { sessionId, format };
    const file = await request("export_laps", params);
    const written =
      file.base64 !== undefined
        ? await saveBinaryFile(file.name, file.base64, "MoTeC i2", "ld")
        : await saveTextFile(file.name, file.content ?? "", "CSV", "csv");
    if (written !== null) {
      toast(t("sessions.exportSaved", { name: written }), "success");
    }
  } catch (error) {
    toast(t("sessions.exportFailed", { error: nativeErrorText(error) }), "error");
  }
}

/** Whose name a session file carries: the followed driver's, or the user's own. */
export function sharingName(): string {
  const { following, driverName } = useFollowing.getState();
  const name = (following ? (driverName ?? "") : useSettings.getState().remote.name).trim();
  return name || t("sessions.defaultDriver");
}

export async function exportSessionFile(row: StoredSession): Promise<void> {
  try {
    const driver = sharingName();
    const text = await request("export_session", { sessionId: row.id, driver });
    const name = sessionFileName(row.driver || driver, row.trackName, row.startedMs);
    if ((await saveTextFile(name, text, SESSION_FILE.filter, SESSION_FILE.ext)) !== null) {
      toast(t("sessions.exported"), "success");
    }
  } catch (error) {
    toast(nativeErrorText(error), "error");
  }
}

/** Null when the user chose no file, or the import failed (which it says). */
export async function importSessionFile(): Promise<ImportedSession | null> {
  try {
    const json = await openTextFile(SESSION_FILE.filter, SESSION_FILE.ext);
    if (json === null) {
      return null;
    }
    const imported = await request("import_session", { json });
    toast(t("sessions.imported", { name: imported.driver, laps: imported.laps }), "success");
    return imported;
  } catch (error) {
    toast(nativeErrorText(error), "error");
    return null;
  }
}

/** The engineer's copy: each session with laps, through the link and into the local store. */
export async function copySessions(
  rows: readonly StoredSession[],
  progress: (index: number, count: number) => void,
): Promise<void> {
  const wanted = rows.filter((row) => row.laps > 0);
  let copied = 0;
  try {
    for (const [index, row] of wanted.entries()) {
      progress(index + 1, wanted.length);
      const json = await request("export_session", { sessionId: row.id, driver: sharingName() });
      await request("copy_session", { json });
      copied += 1;
    }
    toast(t("sessions.copied", { n: copied }), "success");
  } catch (error) {
    toast(`${t("sessions.copyFailed")} ${nativeErrorText(error)}`, "error");
  }
}
