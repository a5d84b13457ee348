// @vitest-environment jsdom
import { expect, it, vi } from "vitest";
import type { PushedEvent } from "@/bridge/events";
import { commit, useDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { useFollowing } from "@/state/following";
import { startApp } from "./startup";

/**
 * The shell of an engineer's app that follows a driver on F1, while the engineer's own game is
 * GT7. Like the native side, it sends the driver's last state to every window before it answers
 * the status. Documents are named after whose they are.
 */
function followingShell() {
  let push: (event: PushedEvent) => void = () => undefined;
  const saved: { game: string; name: string }[] = [];
  type Params = { game: string; json: string };
  const answers: Record<string, (params: Params) => unknown> = {
    load_app_settings: () => JSON.stringify({ game: "gt7", termsAccepted: 2, wizardDone: true }),
    remote_status: () => {
      push({ t: "driverState", d: { game: "f1", screen: 1 } });
      return { role: "engineer", state: "connected", driver: "Ana", path: "direct", error: null };
    },
    load_document: ({ game }) => JSON.stringify({ ...documentOf(), name: `driver's ${game}` }),
    save_document: ({ game, json }) => {
      saved.push({ game, name: JSON.parse(json).name });
      return null;
    },
  };
  window.__CORVANE_SHELL__ = {
    request: async (method, params) => answers[method]?.(params as Params) ?? null,
    subscribe: async (onEvent) => void (push = onEvent),
  };
  return { saved, push: (event: PushedEvent) => push(event) };
}

it("a pane opened while following shows the dashboards of the driver's game, and follows it", async () => {
  vi.useFakeTimers();
  window.__CORVANE_WINDOW__ = "editor";
  const { saved, push } = followingShell();
  await startApp();
  await vi.advanceTimersByTimeAsync(100);
  expect(useDocument.getState()).toMatchObject({ game: "f1", doc: { name: "driver's f1" } });
  expect(useFollowing.getState()).toMatchObject({ following: true, driverDocLoaded: true });

  commit("edit", (doc) => ({ ...doc, name: "edited in the pane" }));
  await vi.advanceTimersByTimeAsync(1000);
  expect(saved).toEqual([{ game: "f1", name: "edited in the pane" }]);

  push({ t: "driverState", d: { game: "acc", screen: 0 } });
  await vi.advanceTimersByTimeAsync(100);
  expect(useDocument.getState()).toMatchObject({ game: "acc", doc: { name: "driver's acc" } });
  vi.useRealTimers();
});
