// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { RemoteStatus } from "@/bridge/methods/remote";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { sayLapSave } from "@/bridge/testing/notices";
import { startDocumentSaving } from "@/dashboard/document/saving";
import { commit, showDocument, useDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { followPendingSaves, usePendingSaves } from "@/state/pendingSaves";
import { disconnect } from "./link";
import { followRemoteRole, rememberOwnGame, useRemoteRole } from "./role";

const ENGINEER: RemoteStatus = { role: "engineer", state: "connected", driver: "Ana" };
const OFF: RemoteStatus = { role: "off" };

const remote = (status: RemoteStatus) => dispatchEvent({ t: "remote", d: status });
const rename = (name: string) => commit("edit", (doc) => ({ ...doc, name }));

/** The stored dashboards as the native side answers them: the driver's while following. */
function nativeWithTwoLibraries() {
  const stored = { own: "own", driver: "driver" };
  let linked = false;
  let ownLoadFails = 0;
  const native = fakeNativeSide({
    load_document: () => {
      if (!linked && ownLoadFails > 0) {
        ownLoadFails -= 1;
        throw new Error("busy");
      }
      return JSON.stringify({ ...documentOf(), name: linked ? stored.driver : stored.own });
    },
    save_document: ({ json }) => {
      stored[linked ? "driver" : "own"] = JSON.parse(json).name;
      return null;
    },
  });
  return {
    native,
    stored,
    link: (on: boolean) => (linked = on),
    failOwnLoads: (times: number) => (ownLoadFails = times),
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  sessionStorage.clear();
  rememberOwnGame(null);
  useFollowing.setState(useFollowing.getInitialState());
  useRemoteRole.setState(useRemoteRole.getInitialState());
  usePendingSaves.setState(usePendingSaves.getInitialState());
  useSettings.setState({ game: "gt7" });
  showDocument({ ...documentOf(), name: "own" }, "gt7");
  onTestFinished(followRemoteRole());
  onTestFinished(startDocumentSaving());
});
afterEach(() => {
  remote(OFF);
  vi.useRealTimers();
});

describe("a window that follows the role", () => {
  it("saves every edit to the person whose dashboards it shows", async () => {
    const side = nativeWithTwoLibraries();
    side.link(true);
    remote(ENGINEER);
    rename("engineer's edit before the driver's dashboards");
    await vi.advanceTimersByTimeAsync(2000);
    expect(side.stored).toEqual({ own: "own", driver: "driver" });

    dispatchEvent({ t: "driverState", d: { game: "gt7", screen: 1 } });
    await vi.advanceTimersByTimeAsync(10);
    expect(useDocument.getState().doc?.name).toBe("driver");
    rename("driver v2");
    await vi.advanceTimersByTimeAsync(1000);
    expect(side.stored).toEqual({ own: "own", driver: "driver v2" });

    side.link(false);
    side.failOwnLoads(2);
    remote(OFF);
    rename("still the driver's dashboards");
    await vi.advanceTimersByTimeAsync(1000);
    expect(side.stored).toEqual({ own: "own", driver: "driver v2" });
    expect(useFollowing.getState().ownDocPending).toBe(true);

    await vi.advanceTimersByTimeAsync(4100);
    expect(useDocument.getState().doc?.name).toBe("own");
    rename("own v2");
    await vi.advanceTimersByTimeAsync(1000);
    expect(side.stored).toEqual({ own: "own v2", driver: "driver v2" });
  });

  it("brings back the game shown before connecting, and ignores a game it does not know", async () => {
    const side = nativeWithTwoLibraries();
    rememberOwnGame("acc");
    side.link(true);
    remote(ENGINEER);
    dispatchEvent({ t: "driverState", d: { game: "nfs", screen: null } });
    await vi.advanceTimersByTimeAsync(10);
    expect(useRemoteRole.getState().driver.game).toBeNull();
    expect(side.native.sent("load_document")).toEqual([]);
    dispatchEvent({ t: "driverState", d: { game: "f1", screen: null } });
    await vi.advanceTimersByTimeAsync(10);
    expect(useDocument.getState().game).toBe("f1");
    side.link(false);
    remote(OFF);
    await vi.advanceTimersByTimeAsync(10);
    expect(useDocument.getState()).toMatchObject({ game: "acc", doc: { name: "own" } });
    expect(useSettings.getState().game).toBe("acc");
  });

  it("leaves the own dashboards alone when a leave is overtaken by following again", async () => {
    const side = nativeWithTwoLibraries();
    side.link(true);
    remote(ENGINEER);
    dispatchEvent({ t: "driverState", d: { game: "gt7", screen: null } });
    await vi.advanceTimersByTimeAsync(10);
    side.failOwnLoads(1);
    side.link(false);
    remote(OFF);
    await vi.advanceTimersByTimeAsync(10);
    side.link(true);
    remote(ENGINEER);
    dispatchEvent({ t: "driverState", d: { game: "gt7", screen: null } });
    await vi.advanceTimersByTimeAsync(5000);
    expect(useFollowing.getState()).toMatchObject({ ownDocPending: false, driverDocLoaded: true });
    expect(useDocument.getState().doc?.name).toBe("driver");
  });
});

it("leaves a driver that cannot be reached even though its dashboards could not be saved", async () => {
  const native = fakeNativeSide({
    load_document: () => JSON.stringify(documentOf()),
    save_document: () => {
      throw new Error("connection lost");
    },
  });
  remote(ENGINEER);
  dispatchEvent({ t: "driverState", d: { game: "gt7", screen: null } });
  await vi.advanceTimersByTimeAsync(10);
  rename("unsaved");
  await disconnect();
  expect(native.sent("remote_disconnect")).toHaveLength(1);
});

describe("pending session saves", () => {
  it("waits only for the own ones, and forgets the driver's on leaving", async () => {
    onTestFinished(followPendingSaves());
    const native = fakeNativeSide({ load_document: () => JSON.stringify(documentOf()) });
    sayLapSave("own", "saving");
    remote(ENGINEER);
    sayLapSave("driver-1", "saving");
    sayLapSave("driver-2", "error");
    dispatchEvent({ t: "flush", d: { requestId: 1 } });
    await vi.advanceTimersByTimeAsync(100);
    expect(native.sent("flushed")).toEqual([]);
    sayLapSave("own", "saved");
    await vi.advanceTimersByTimeAsync(100);
    expect(native.sent("flushed")).toEqual([{ requestId: 1, ok: true }]);

    remote(OFF);
    expect([...usePendingSaves.getState().pending.keys()]).toEqual([]);
  });
});
