// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { documentOf, node } from "../testing/documents";
import { elapse } from "../testing/drawing";
import { swipeStep } from "./gestures";
import { ReplayBar } from "./ReplayBar";
import { layOutStage } from "./stage";

it.each([
  [2560, 1080, { width: 2560, height: 1080 }, 1],
  [3440, 1080, { width: 1920 * 1.4, height: 1080 }, 1],
  [960, 600, { width: 1920, height: 1200 }, 0.5],
  [1930, 1080, { width: 1920, height: 1080 }, 1],
  [540, 960, { width: 1080, height: 1920 }, 0.5],
])("fills a window of %i × %i", (width, height, canvas, scale) => {
  const doc = documentOf(node("a"));
  const stage = layOutStage(
    doc.screens[0]!,
    doc.canvas,
    { width, height },
    { adapt: true, fill: true },
  );
  expect(stage).toMatchObject({
    canvas: { width: expect.closeTo(canvas.width), height: expect.closeTo(canvas.height) },
    scale: expect.closeTo(scale),
  });
});

it.each([
  ["to the left", 500, -61, 0, 699, 1],
  ["to the right", 500, 61, 40, 100, -1],
  ["too short", 500, 59, 0, 100, 0],
  ["too steep", 500, 90, 60, 100, 0],
  ["too slow", 500, 200, 0, 700, 0],
  ["from the edge", 20, 200, 0, 100, 0],
])("judges a swipe %s", (_, x, dx, dy, ms, step) => {
  const from = { clientX: x, clientY: 0, timeStamp: 0 };
  expect(swipeStep(from, { clientX: x + dx, clientY: dy, timeStamp: ms }, 1000)).toBe(step);
});

it("seeks at most every 300 ms during a drag, and once more on release", () => {
  const native = fakeNativeSide();
  const replay = { path: "", playing: true, speed: 1, positionMs: 0, durationMs: 60_000 };
  live.setStatus({ source: "replay", replay } as EngineStatus);
  render(<ReplayBar />);
  const slider = screen.getByRole("slider");
  for (let second = 1; second <= 9; second++) {
    fireEvent.change(slider, { target: { value: second * 1000 } });
    elapse(80);
  }
  fireEvent.pointerUp(slider);
  elapse(1000);
  expect(native.commands()).toEqual(
    [1000, 4000, 8000, 9000].map((ms) => ({ type: "replaySeek", ms })),
  );
});
