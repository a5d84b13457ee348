import { dispatchEvent } from "@/bridge/events";
import type { PersistenceNotice } from "@/bridge/notice";

/** Where the save of lap `lapId` of session "s" stands, as the engine tells it. */
export function sayLapSave(
  lapId: string,
  state: PersistenceNotice["state"],
  changes: Partial<PersistenceNotice> = {},
): void {
  dispatchEvent({
    t: "notice",
    d: {
      kind: "persistence",
      sessionId: "s",
      lapId,
      state,
      pending: 1,
      detail: "",
      heldInMemory: false,
      ...changes,
    },
  });
}
