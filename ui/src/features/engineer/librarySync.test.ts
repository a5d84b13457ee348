import { beforeEach, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { runSyncPass, useLibrarySync } from "./librarySync";
import { useRemoteRole } from "./role";

const SOURCE = { id: "lib-1", generation: "g1" };

const row = (index: number, fields: Partial<StoredSession> = {}) =>
  ({
    id: `s${index}`,
    source: "live",
    laps: 3,
    status: "closed",
    endedMs: 1000 + index,
    ...fields,
  }) as StoredSession;

/** The driver's library, newest first, answered page by page. */
function driversLibrary(rows: StoredSession[]) {
  return fakeNativeSide({
    remote_sync_source: () => SOURCE,
    query_sessions: ({ offset, limit }) => ({
      items: rows.slice(offset, offset + limit),
      total: rows.length,
    }),
    export_session: ({ sessionId }) => `{"id":"${sessionId}"}`,
  });
}

beforeEach(() => {
  useRemoteRole.setState({
    status: { role: "engineer", state: "connected", driver: "Ana" },
  });
  useLibrarySync.setState({ source: SOURCE, result: null, error: null });
});

it("copies the finished sessions of the newest 1,000, then only what changed", async () => {
  const rows = Array.from({ length: 1200 }, (_, index) => row(index));
  rows[1] = row(1, { status: "open", endedMs: null });
  rows[2] = row(2, { source: "imported" });
  rows[3] = row(3, { laps: 0 });
  let native = driversLibrary(rows);
  await runSyncPass(false);
  expect(useLibrarySync.getState().result).toEqual({
    scanned: 1000,
    copied: 997,
    total: 1000,
    limited: true,
  });
  expect(native.sent("export_session")[0]).toEqual({ sessionId: "s0", driver: "Ana" });
  expect(native.sent("copy_synced_session")[0]).toMatchObject({
    sourceId: "lib-1",
    generation: "g1",
  });

  rows[5] = row(5, { laps: 4 });
  native = driversLibrary(rows);
  await runSyncPass(false);
  expect(native.sent("export_session")).toEqual([{ sessionId: "s5", driver: "Ana" }]);

  native = driversLibrary(rows);
  await runSyncPass(true);
  expect(native.sent("export_session")).toHaveLength(997);
});

it.each([
  { case: "another library", source: { id: "lib-2", generation: "g1" }, page: {}, error: null },
  {
    case: "a catalog without items",
    source: SOURCE,
    page: { items: null, total: 3 },
    error: "invalid session catalog",
  },
])("copies nothing from $case", async ({ source, page, error }) => {
  const native = fakeNativeSide({
    remote_sync_source: () => source,
    query_sessions: () => page as never,
  });
  await runSyncPass(true);
  expect(native.sent("copy_synced_session")).toEqual([]);
  expect(useLibrarySync.getState()).toMatchObject({ busy: false, error });
});
