// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import { StudyContext, type LapStudy } from "./study";
import { useStudyDrawing } from "./useStudyDrawing";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

test("panels take turns at their first drawing, one a display frame and the map first, then all draw every frame", () => {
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

  render(
    <StudyContext value={{} as LapStudy}>
      <Panel name="chart" />
      <Panel name="gg" />
      <Panel name="map" leads />
    </StudyContext>,
  );
  expect([16, 33, 50, 66].map(frame)).toEqual([
    ["map"],
    ["chart", "map"],
    ["chart", "gg", "map"],
    ["chart", "gg", "map"],
  ]);
});
