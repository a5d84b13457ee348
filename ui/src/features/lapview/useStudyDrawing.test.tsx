// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import { StudyContext, type LapStudy } from "./study";
import { useStudyDrawing } from "./useStudyDrawing";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

test("panels take turns at their first drawing, one a display frame and the map first, then all draw every frame; so too for a new track", () => {
  let pending: FrameRequestCallback[] = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => {
    pending.push(callback);
    return pending.length;
  });
  vi.stubGlobal("cancelAnimationFrame", () => undefined);
  const drawn: string[] = [];
  function Panel({ name, leads }: { name: string; leads?: boolean }) {
    useStudyDrawing(() => drawn.push(name), { leads });
    return null;
  }
  const frame = (nowMs: number) => {
    drawn.length = 0;
    const due = pending;
    pending = [];
    act(() => due.forEach((callback) => callback(nowMs)));
    return [...drawn];
  };

  const bench = (study: Partial<LapStudy>) => (
    <StudyContext value={study as LapStudy}>
      <Panel name="chart" />
      <Panel name="gg" />
      <Panel name="map" leads />
    </StudyContext>
  );
  const turns = [["map"], ["chart", "map"], ["chart", "gg", "map"], ["chart", "gg", "map"]];

  const track = {} as LapStudy["geometry"];
  const { rerender } = render(bench({ geometry: null }));
  expect([16, 33, 50, 66].map(frame)).toEqual(turns);
  // The track's outline comes later, and every panel draws it anew.
  rerender(bench({ geometry: track }));
  expect([83, 100, 116, 133].map(frame)).toEqual(turns);
  // Anything else that changes is drawn by all at once.
  rerender(bench({ geometry: track, focus: null }));
  expect(frame(150)).toEqual(["chart", "gg", "map"]);
});
