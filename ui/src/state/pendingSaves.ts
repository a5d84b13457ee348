/** The laps and sessions that the engine has not stored yet. */
import { create } from "zustand";
import { onEvent } from "@/bridge/events";
import { onFlush } from "@/bridge/flush";
import type { PersistenceNotice } from "@/bridge/notice";

/** The shell gives a window 12 s to answer before a close. */
const MAX_WAIT_MS = 9500;
const POLL_MS = 50;

interface PendingSaves {
  pending: ReadonlyMap<string, PersistenceNotice>;
  /** Grows with every completed save: lists of stored data reload when it changes. */
  revision: number;
}

export const usePendingSaves = create<PendingSaves>(() => ({ pending: new Map(), revision: 0 }));

function applyNotice(notice: PersistenceNotice): void {
  const key = `${notice.sessionId}:${notice.lapId ?? "session"}`;
  usePendingSaves.setState((before) => {
    const pending = new Map(before.pending);
    if (notice.state !== "saved") {
      return { pending: pending.set(key, notice) };
    }
    pending.delete(key);
    return { pending, revision: before.revision + 1 };
  });
}

export function firstFailedSave({ pending }: PendingSaves): PersistenceNotice | undefined {
  return [...pending.values()].find(({ state }) => state === "error");
}

async function waitForPendingSaves(): Promise<void> {
  const deadline = performance.now() + MAX_WAIT_MS;
  while (usePendingSaves.getState().pending.size > 0) {
    if (firstFailedSave(usePendingSaves.getState())) {
      throw new Error("Session not saved");
    }
    if (performance.now() > deadline) {
      throw new Error("Session save timed out");
    }
    await new Promise((resume) => setTimeout(resume, POLL_MS));
  }
}

/** Keeps the store up to date, and the window open until everything in it is saved. */
export function followPendingSaves(): () => void {
  const stopListening = onEvent("notice", (notice) => {
    if (notice.kind === "persistence") {
      applyNotice(notice);
    }
  });
  const stopFlushing = onFlush(waitForPendingSaves);
  return () => {
    stopListening();
    stopFlushing();
  };
}
