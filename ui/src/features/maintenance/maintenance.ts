/** The native side locks the app's data for a backup, a restore or an update. */
import { z } from "zod/mini";
import { create } from "zustand";
import { parseJson } from "@/base/json";
import { sessionStore } from "@/base/webStorage";
import { onEvent } from "@/bridge/events";
import type { RestoreReport } from "@/bridge/notice";

const RELOAD_KEY = "corvane.restoreReload";
const REPORT_KEY = "corvane.restoreReport";

const count = z.int().check(z.nonnegative());
const storedReport = z.object({
  sessionsAdded: count,
  lapsAdded: count,
  referencesAdded: count,
  eventsAdded: count,
  filesAdded: count,
  skipped: count,
  setupsAdded: z.optional(count),
  warnings: z.array(z.string()),
});

export const useMaintenance = create(() => ({ active: false }));

/** After a restore everything in memory is out of date, so the window starts afresh. */
function reloadAfterRestore(report: RestoreReport | null | undefined): void {
  sessionStore.set(RELOAD_KEY, "1");
  if (report) {
    sessionStore.set(REPORT_KEY, JSON.stringify(report));
  }
  location.reload();
}

export function followMaintenance(): () => void {
  return onEvent("notice", (notice) => {
    if (notice.kind === "maintenance") {
      useMaintenance.setState({ active: notice.active });
    } else if (notice.kind === "dataRestored") {
      reloadAfterRestore(notice.report);
    }
  });
}

/** Whether this load is the one after a restore. It says so once. */
export function takeRestoreReload(): boolean {
  const flagged = sessionStore.get(RELOAD_KEY) === "1";
  sessionStore.remove(RELOAD_KEY);
  return flagged;
}

export function storedRestoreReport(): RestoreReport | undefined {
  return storedReport.safeParse(parseJson(sessionStore.get(REPORT_KEY))).data;
}

export function forgetRestoreReport(): void {
  sessionStore.remove(REPORT_KEY);
}
