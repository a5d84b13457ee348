/** The laps and sessions that the engine has not stored yet. */
import { create } from "zustand";
import { onEvent } from "@/bridge/events";
import { onFlush } from "@/bridge/flush";
import type { PersistenceNotice } from "@/bridge/notice";
import { isFollowing, useFollowing } from "./following";

/** The shell gives a window 12 s to answer before a close. */
const MAX_WAIT_MS = 9500;
const POLL_MS = 50;
/**
 * A lap is stored as a few writes a few milliseconds apart (the lap, its session's row, the track
 * it taught): the lists reload once for all the writes that end within this time of the first.
 */
const SETTLE_MS = 50;

interface PendingSaves {
  pending: ReadonlyMap<string, PersistenceNotice>;
  /** Keys of the saves that a followed driver's app reported: they are not this app's to wait for. */
  driverSaves: ReadonlySet<string>;
  /**
   * Grows with the completed saves of a session or a lap: the lists of stored data reload when it
   * changes. The race's events and standings, which a race stores every few seconds, leave it be.
   */
  revision: number;
  /** Grows with the completed saves of a race's events or standings. */
  raceRevision: number;
}

export const usePendingSaves = create<PendingSaves>(() => ({
  pending: new Map(),
  driverSaves: new Set(),
  revision: 0,
  raceRevision: 0,
}));

let settling: { timer: ReturnType<typeof setTimeout>; lists: boolean; race: boolean } | undefined;

function settle(): void {
  const { lists, race } = settling ?? { lists: false, race: false };
  settling = undefined;
  usePendingSaves.setState(({ revision, raceRevision }) => ({
    revision: revision + Number(lists),
    raceRevision: raceRevision + Number(race),
  }));
}

function stored(raceOnly: boolean): void {
  settling ??= { timer: setTimeout(settle, SETTLE_MS), lists: false, race: false };
  if (raceOnly) {
    settling.race = true;
  } else {
    settling.lists = true;
  }
}

function applyNotice(notice: PersistenceNotice): void {
  const key = `${notice.sessionId}:${notice.lapId ?? "session"}`;
  usePendingSaves.setState((before) => {
    const pending = new Map(before.pending);
    const driverSaves = new Set(before.driverSaves);
    if (notice.state !== "saved") {
      if (isFollowing()) {
        driverSaves.add(key);
      } else {
        driverSaves.delete(key);
      }
      return { pending: pending.set(key, notice), driverSaves };
    }
    pending.delete(key);
    driverSaves.delete(key);
    if (notice.pending === 0) {
      // Nothing is queued any more, so every failure reported before is over; the store names only
      // the last one in its closing "saved".
      const fromDriver = isFollowing();
      for (const [other, said] of pending) {
        if (said.state === "error" && driverSaves.has(other) === fromDriver) {
          pending.delete(other);
          driverSaves.delete(other);
        }
      }
    }
    return { pending, driverSaves };
  });
  if (notice.state === "saved") {
    stored(notice.raceOnly === true);
  }
}

/** What the driver's app reported goes with the link. */
function dropDriverSaves(): void {
  usePendingSaves.setState(({ pending, driverSaves }) => ({
    pending: new Map([...pending].filter(([key]) => !driverSaves.has(key))),
    driverSaves: new Set(),
  }));
}

function ownPending({ pending, driverSaves }: PendingSaves): PersistenceNotice[] {
  return [...pending].filter(([key]) => !driverSaves.has(key)).map(([, notice]) => notice);
}

export function firstFailedSave({ pending }: PendingSaves): PersistenceNotice | undefined {
  return [...pending.values()].find(({ state }) => state === "error");
}

async function waitForPendingSaves(): Promise<void> {
  const deadline = performance.now() + MAX_WAIT_MS;
  while (ownPending(usePendingSaves.getState()).length > 0) {
    if (ownPending(usePendingSaves.getState()).some(({ state }) => state === "error")) {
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
  const stopFollowing = useFollowing.subscribe(
    (now, before) => before.following && !now.following && dropDriverSaves(),
  );
  return () => {
    stopListening();
    stopFollowing();
    stopFlushing();
    clearTimeout(settling?.timer);
    settling = undefined;
  };
}
