import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { PersistenceNotice } from "@/bridge/notice";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useFollowing } from "./following";
import { followPendingSaves, usePendingSaves } from "./pendingSaves";

beforeEach(() => {
  vi.useFakeTimers();
  usePendingSaves.setState(usePendingSaves.getInitialState());
  return followPendingSaves();
});
afterEach(() => vi.useRealTimers());

function said(
  state: PersistenceNotice["state"],
  pending = 1,
  [sessionId, lapId]: [string, string | null] = ["s", "l"],
): void {
  dispatchEvent({
    t: "notice",
    d: { kind: "persistence", sessionId, lapId, state, pending, detail: "", heldInMemory: false },
  });
}

const lapIs = (state: PersistenceNotice["state"]) => said(state);

test.each([
  { outcome: "saved", afterMs: 50, ok: true },
  { outcome: "error", afterMs: 50, ok: false },
  { outcome: "saving", afterMs: 9000, ok: false },
] as const)("a close waits for a lap that ends up $outcome", async ({ outcome, afterMs, ok }) => {
  const native = fakeNativeSide();
  lapIs("saving");
  dispatchEvent({ t: "flush", d: { requestId: 1 } });
  await vi.advanceTimersByTimeAsync(1000);
  expect(native.sent("flushed")).toEqual([]);
  lapIs(outcome);
  await vi.advanceTimersByTimeAsync(afterMs);
  expect(native.sent("flushed")).toEqual([{ requestId: 1, ok }]);
  expect(usePendingSaves.getState().revision).toBe(ok ? 1 : 0);
});

// The store names only its last failure in the "saved" that ends them; an earlier one, of the store
// as a whole, must not keep the window open.
test.each([
  { pending: 0, following: false, left: [] },
  { pending: 2, following: false, left: ["storage:session"] },
  { pending: 0, following: true, left: ["storage:session"] },
])(
  "a save with $pending still queued (following: $following) leaves $left in error",
  ({ pending, following, left }) => {
    said("error", 0, ["storage", null]);
    said("error", 1);
    useFollowing.setState({ following });
    said("saved", pending);
    const failed = [...usePendingSaves.getState().pending].filter(([, n]) => n.state === "error");
    expect(failed.map(([key]) => key)).toEqual(left);
    useFollowing.setState(useFollowing.getInitialState());
  },
);

test("the writes that store a lap reload the lists once, and the race's standings never", async () => {
  const revisions = () => {
    const { revision, raceRevision } = usePendingSaves.getState();
    return { revision, raceRevision };
  };
  const sessionSaved = (raceOnly: boolean) =>
    dispatchEvent({
      t: "notice",
      d: {
        kind: "persistence",
        sessionId: "s",
        lapId: null,
        state: "saved",
        pending: 0,
        detail: "",
        heldInMemory: false,
        raceOnly,
      },
    });
  // The session's row, the lap and its track, a few milliseconds apart.
  sessionSaved(false);
  said("saved", 0);
  await vi.advanceTimersByTimeAsync(20);
  sessionSaved(false);
  expect(revisions()).toEqual({ revision: 0, raceRevision: 0 });
  await vi.advanceTimersByTimeAsync(50);
  expect(revisions()).toEqual({ revision: 1, raceRevision: 0 });

  sessionSaved(true);
  await vi.advanceTimersByTimeAsync(5000);
  sessionSaved(true);
  await vi.advanceTimersByTimeAsync(5000);
  expect(revisions()).toEqual({ revision: 1, raceRevision: 2 });
});
