// @vitest-environment jsdom
import { expect, it, onTestFinished, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { commit, showDocument, useDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { followOtherWindows } from "./windowUpkeep";

followOtherWindows();

it.each([
  { edited: false, shown: "the engineer's" },
  { edited: true, shown: "edited" },
])("a driver's pane window takes an engineer's save: $shown", async ({ edited, shown }) => {
  vi.useFakeTimers();
  onTestFinished(() => void vi.useRealTimers());
  window.__CORVANE_WINDOW__ = "editor";
  onTestFinished(() => void (window.__CORVANE_WINDOW__ = undefined));
  fakeNativeSide({
    load_document: () => JSON.stringify({ ...documentOf(), name: "the engineer's" }),
  });
  showDocument({ ...documentOf(), name: "mine" }, "gt7");
  if (edited) {
    commit("edit", (doc) => ({ ...doc, name: "edited" }));
  }
  dispatchEvent({ t: "remoteDocument", d: { game: "gt7" } });
  await vi.advanceTimersByTimeAsync(10);
  expect(useDocument.getState().doc?.name).toBe(shown);
});
