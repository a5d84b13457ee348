import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { PersistenceNotice } from "@/bridge/notice";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { followPendingSaves, usePendingSaves } from "./pendingSaves";

beforeEach(() => {
  vi.useFakeTimers();
  usePendingSaves.setState(usePendingSaves.getInitialState());
  return followPendingSaves();
});
afterEach(() => vi.useRealTimers());

function lapIs(state: PersistenceNotice["state"]): void {
  dispatchEvent({
    t: "notice",
    d: { kind: "persistence", sessionId: "s", lapId: "l", state, detail: "" },
  });
}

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
