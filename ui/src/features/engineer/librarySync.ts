/** Copies of a followed driver's finished sessions, kept on the engineer's device. */
import { create } from "zustand";
import { request } from "@/bridge/bridge";
import type { SyncSource } from "@/bridge/methods/remote";
import type { StoredSession } from "@/bridge/methods/sessions";
import { useSettings } from "@/settings/store";
import { toastError } from "@/state/toasts";
import { useRemoteRole } from "./role";

const PAGE_SIZE = 100;
const MAX_SESSIONS = 1000;
const REMEMBERED = 1000;
const SOURCE_POLL_MS = 1000;
const AUTO_EVERY_MS = 60_000;

export interface SyncCount {
  scanned: number;
  copied: number;
  total: number;
  limited: boolean;
}

export interface SyncState {
  source: SyncSource | null;
  busy: boolean;
  progress: SyncCount | null;
  result: SyncCount | null;
  error: string | null;
  lastSync: number | null;
}

const IDLE: SyncState = {
  source: null,
  busy: false,
  progress: null,
  result: null,
  error: null,
  lastSync: null,
};

export const useLibrarySync = create<SyncState>(() => IDLE);

/** What was copied, by "source:session", oldest first. */
const copied = new Map<string, string>();

function remember(key: string, fingerprint: string): void {
  copied.delete(key);
  copied.set(key, fingerprint);
  while (copied.size > REMEMBERED) {
    copied.delete(copied.keys().next().value as string);
  }
}

export function sessionFingerprint(driver: string, row: StoredSession): string {
  return JSON.stringify([
    driver,
    row.laps,
    row.lastActivityMs,
    row.endedMs,
    row.status,
    row.bestLapMs,
    row.carName,
    row.trackName,
    row.gameId,
    row.carKey,
    row.trackKey,
  ]);
}

function isFinished(row: StoredSession): boolean {
  return (
    row.status === "closed" ||
    row.status === "interrupted" ||
    (row.status !== "open" && row.endedMs !== null)
  );
}

function sameSource(a: SyncSource | null, b: SyncSource | null): boolean {
  return !!a && !!b && a.id === b.id && a.generation === b.generation;
}

function isSource(reply: unknown): reply is SyncSource {
  const source = reply as SyncSource | null;
  return typeof source?.id === "string" && typeof source.generation === "string";
}

let passNumber = 0;

/** Stops the pass that runs, if any. */
export function cancelSync(): void {
  passNumber += 1;
  useLibrarySync.setState({ busy: false, progress: null });
}

function followedDriver(): string {
  const { status } = useRemoteRole.getState();
  return (status.role === "engineer" && status.driver) || "?";
}

/** One pass over the driver's own sessions; a manual one copies every finished session again. */
export async function runSyncPass(manual: boolean): Promise<void> {
  const { source } = useLibrarySync.getState();
  if (!source) {
    return;
  }
  passNumber += 1;
  const pass = passNumber;
  const current = () => pass === passNumber;
  const count: SyncCount = { scanned: 0, copied: 0, total: 0, limited: false };
  useLibrarySync.setState({ busy: true, progress: { ...count }, error: null });
  try {
    const now = await request("remote_sync_source");
    if (!current() || !sameSource(isSource(now) ? now : null, source)) {
      return;
    }
    const driver = followedDriver();
    for (let offset = 0; current() && offset < MAX_SESSIONS;) {
      const page = await request("query_sessions", {
        filters: { origin: "own" },
        offset,
        limit: PAGE_SIZE,
        sort: "newest",
      });
      if (!Array.isArray(page?.items) || !Number.isFinite(page.total)) {
        throw new Error("invalid session catalog");
      }
      count.total = Math.min(page.total, MAX_SESSIONS);
      count.limited = page.total > MAX_SESSIONS;
      for (const row of page.items.slice(0, MAX_SESSIONS - offset)) {
        if (!current()) {
          return;
        }
        count.scanned += 1;
        const key = `${source.id}:${row.id}`;
        const fingerprint = sessionFingerprint(driver, row);
        if (
          row.source === "live" &&
          row.laps > 0 &&
          isFinished(row) &&
          (manual || copied.get(key) !== fingerprint)
        ) {
          const json = await request("export_session", { sessionId: row.id, driver });
          if (typeof json !== "string") {
            throw new Error("invalid session export");
          }
          await request("copy_synced_session", {
            sourceId: source.id,
            generation: source.generation,
            json,
          });
          remember(key, fingerprint);
          count.copied += 1;
        }
        if (current()) {
          useLibrarySync.setState({ progress: { ...count } });
        }
      }
      offset += page.items.length;
      if (page.items.length < PAGE_SIZE || offset >= page.total) {
        break;
      }
    }
    if (current()) {
      useLibrarySync.setState({ result: { ...count }, lastSync: Date.now() });
    }
  } catch (error) {
    if (current()) {
      useLibrarySync.setState({ error: error instanceof Error ? error.message : String(error) });
    }
  } finally {
    if (current()) {
      useLibrarySync.setState({ busy: false, progress: null });
    }
  }
}

function connectedEngineer(): boolean {
  const { status } = useRemoteRole.getState();
  return status.role === "engineer" && status.state === "connected";
}

/** Main window: learn the driver's library while connected, and sync it when asked to. */
export function startLibrarySync(): () => void {
  let poll: ReturnType<typeof setTimeout> | undefined;
  let auto: ReturnType<typeof setTimeout> | undefined;

  const scheduleAuto = (delay: number) => {
    clearTimeout(auto);
    const { source } = useLibrarySync.getState();
    if (!source || useSettings.getState().librarySyncSource !== source.id) {
      return;
    }
    auto = setTimeout(() => {
      if (document.visibilityState === "hidden") {
        return;
      }
      void runSyncPass(false).finally(() => scheduleAuto(AUTO_EVERY_MS));
    }, delay);
  };

  const askSource = async () => {
    if (!connectedEngineer()) {
      return;
    }
    try {
      const source = await request("remote_sync_source");
      if (isSource(source) && connectedEngineer()) {
        useLibrarySync.setState({ source });
        scheduleAuto(0);
        return;
      }
    } catch (error) {
      toastError(error);
    }
    poll = setTimeout(() => void askSource(), SOURCE_POLL_MS);
  };

  const reset = () => {
    clearTimeout(poll);
    clearTimeout(auto);
    cancelSync();
    useLibrarySync.setState(IDLE);
    void askSource();
  };
  const onVisible = () => document.visibilityState === "visible" && scheduleAuto(0);
  const stops = [
    useRemoteRole.subscribe(
      (now, before) => JSON.stringify(now.status) !== JSON.stringify(before.status) && reset(),
    ),
    useSettings.subscribe((now, before) => {
      if (now.librarySyncSource !== before.librarySyncSource) {
        if (now.librarySyncSource) {
          scheduleAuto(0);
        } else {
          clearTimeout(auto);
          cancelSync();
        }
      }
    }),
  ];
  document.addEventListener("visibilitychange", onVisible);
  return () => {
    clearTimeout(poll);
    clearTimeout(auto);
    stops.forEach((stop) => stop());
    document.removeEventListener("visibilitychange", onVisible);
  };
}
