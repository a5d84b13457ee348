// @vitest-environment jsdom
import { afterEach, beforeEach, expect, onTestFinished, test, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { UpdateSnapshot } from "@/bridge/methods/updater";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setPlatform } from "@/platform/device";
import { checkForUpdate, dismissAvailable, startUpdater, useUpdates, wantsPrompt } from "./updater";

const IDLE: UpdateSnapshot = {
  phase: "idle",
  currentVersion: "0.7.9",
  available: null,
  downloadedBytes: 0,
  totalBytes: null,
  blocker: null,
  unsupportedReason: null,
  restartRequired: false,
  error: null,
};

const offering = (version: string): UpdateSnapshot => ({
  ...IDLE,
  phase: "available",
  available: { version, notes: null },
});
const prompts = () => wantsPrompt(useUpdates.getState());

async function launch(check: () => UpdateSnapshot | Promise<UpdateSnapshot>) {
  const native = fakeNativeSide({
    updater_status: () => IDLE,
    updater_check: check,
    updater_apply: () => IDLE,
  });
  onTestFinished(startUpdater());
  await vi.advanceTimersByTimeAsync(30_000);
  return native;
}

beforeEach(() => {
  vi.useFakeTimers();
  setPlatform("linux");
  useUpdates.setState(useUpdates.getInitialState());
});
afterEach(() => vi.useRealTimers());

test.each<[string, UpdateSnapshot["blocker"], number]>([
  ["v0.7.10", null, 1],
  ["0.7.10", "session", 0],
  ["0.8.10", null, 0],
  ["0.7.10-beta", null, 0],
])("at launch %s with blocker %s is installed %d times", async (version, blocker, installs) => {
  const native = await launch(() => ({ ...offering(version), blocker }));
  expect(native.sent("updater_apply")).toHaveLength(installs);
});

test("a failed check is shown only when the user asked for it", async () => {
  await launch(() => Promise.reject(new Error("offline")));
  expect(prompts()).toBe(false);
  await checkForUpdate();
  expect([prompts(), useUpdates.getState().snapshot?.error?.code]).toEqual([true, "network"]);
});

test("Later holds until another version is offered", async () => {
  await launch(() => offering("0.8.0"));
  expect(prompts()).toBe(true);
  dismissAvailable();
  expect(prompts()).toBe(false);
  dispatchEvent({ t: "update", d: offering("0.8.1") });
  expect(prompts()).toBe(true);
});

test("a reply does not undo a snapshot that was pushed meanwhile", async () => {
  await launch(() => {
    dispatchEvent({ t: "update", d: offering("0.9.0") });
    return IDLE;
  });
  expect(useUpdates.getState().snapshot?.phase).toBe("available");
});
