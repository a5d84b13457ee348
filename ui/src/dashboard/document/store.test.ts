// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { documentOf } from "../testing/documents";
import { openDashboard, reloadSyncedDocument, switchGame } from "./loading";
import { flushSaves, saveNow, startDocumentSaving } from "./saving";
import { commit, redo, showDocument, undo, useDocument } from "./store";

const state = useDocument.getState;
const rename = (name: string, mergeKey?: string) =>
  commit("edit", (doc) => ({ ...doc, name }), mergeKey);

beforeEach(() => {
  vi.useFakeTimers();
  useFollowing.setState(useFollowing.getInitialState());
  showDocument(documentOf(), "gt7");
});
afterEach(() => vi.useRealTimers());

it("undoes a run of quick edits with one merge key as one step", () => {
  rename("a", "name");
  rename("ab", "name");
  vi.advanceTimersByTime(1500);
  rename("abc", "name");
  undo();
  expect(state().doc?.name).toBe("ab");
  undo();
  expect(state().doc?.name).toBe("Test");
  redo();
  expect(state()).toMatchObject({ doc: { name: "ab" }, future: { length: 1 }, dirty: true });
});

describe("saving", () => {
  it("writes once, 800 ms after the last edit", async () => {
    const native = fakeNativeSide();
    onTestFinished(startDocumentSaving());
    rename("a");
    await vi.advanceTimersByTimeAsync(799);
    rename("b");
    await vi.advanceTimersByTimeAsync(800);
    expect(native.sent("save_document").map(({ json }) => JSON.parse(json).name)).toEqual(["b"]);
    expect(state().dirty).toBe(false);
  });

  it("stays unsaved after an edit during the save, and after a failure", async () => {
    const save_document = vi
      .fn(() => null)
      .mockImplementationOnce(() => (rename("meanwhile"), null));
    fakeNativeSide({ save_document });
    rename("a");
    await saveNow();
    expect(state().dirty).toBe(true);
    save_document.mockRejectedValueOnce(new Error("disk full"));
    await expect(flushSaves()).rejects.toThrow("disk full");
    expect(state()).toMatchObject({ dirty: true, saving: false });
  });

  it("never writes an engineer's dashboards over the driver's", async () => {
    const native = fakeNativeSide();
    rename("a");
    useFollowing.setState({ following: true });
    await expect(flushSaves()).rejects.toThrow("document writes blocked");
    expect(native.calls).toEqual([]);
  });
});

describe("loading", () => {
  it.each([
    ["saves the templates when nothing is stored", null, true],
    ["leaves an unreadable file alone", "{", false],
  ])("%s", async (_, text, dirty) => {
    fakeNativeSide({ load_document: () => text });
    await openDashboard("f1");
    expect(state()).toMatchObject({ doc: { name: "My F1 25 Dashboard" }, dirty });
  });

  it("saves under the old game before a switch, and ends at the game asked for last", async () => {
    const native = fakeNativeSide({ load_document: () => JSON.stringify(documentOf()) });
    rename("edited");
    await Promise.all([switchGame("f1"), switchGame("ac"), switchGame("lmu")]);
    expect(native.sent("save_document").map(({ game }) => game)).toEqual(["gt7"]);
    expect(native.sent("load_document").map(({ game }) => game)).toEqual(["f1", "lmu"]);
    expect([state().game, useSettings.getState().game]).toEqual(["lmu", "lmu"]);
  });

  it("takes another window's save only while there are no edits here", async () => {
    fakeNativeSide({ load_document: () => JSON.stringify({ ...documentOf(), name: "theirs" }) });
    await reloadSyncedDocument("gt7");
    expect(state().doc?.name).toBe("theirs");
    const reloading = reloadSyncedDocument("gt7");
    rename("mine");
    await reloading;
    expect(state().doc?.name).toBe("mine");
  });
});
