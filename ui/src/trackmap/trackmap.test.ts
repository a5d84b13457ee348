import { expect, it, onTestFinished, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { MARK_GRASS, MARK_KERB, type Point, type TrackGeometry } from "./geometry";
import { kerbRuns } from "./kerbs";
import { clearTrackGeometry, trackGeometry } from "./outlines";
import { fitView, projectionOf } from "./projection";

const straight = (count: number, z = 0): Point[] =>
  Array.from({ length: count }, (_, index) => [index * 10, z]);

function road(points: number, fields: Partial<TrackGeometry> = {}): TrackGeometry {
  return {
    id: null,
    key: null,
    name: "",
    layout: "",
    quality: "learned",
    closed: false,
    left: straight(points),
    right: straight(points, 12),
    walls: [],
    runoff: [],
    labels: [],
    boards: [],
    marks: [],
    markSize: 1.5,
    surfaceLaps: 0,
    ...fields,
  };
}

it.each([false, true])("turns a wide track upright in a tall panel (mirrored: %s)", (mirror) => {
  const panel = { width: 120, height: 1020 };
  const view = fitView(
    [
      [0, 0],
      [500, 0],
      [500, 20],
      [0, 20],
    ],
    panel,
    { margin: 10, mirror },
  )!;
  expect([view.rotation, view.scale]).toEqual([Math.PI / 2, 2]);
  const { toPanel, toWorld } = projectionOf(view, panel);
  expect(toPanel([500, 20])).toEqual([expect.closeTo(40), expect.closeTo(mirror ? 10 : 1010)]);
  expect(toWorld(toPanel([123, 7]))).toEqual([expect.closeTo(123), expect.closeTo(7)]);
});

it("bridges a one-point gap in a kerb and ignores a lone mark", () => {
  const marks = [10, 20, 40, 50, 90].map((x) => [x, -1, MARK_KERB] as const);
  expect(kerbRuns(road(12, { marks }))).toEqual([straight(6).slice(1)]);
});

// Marks lie 1.5 m apart, so a kerb reaches two cells in each direction, rounded down to cells.
it.each([
  ["diagonally at the reach", 3, 3, MARK_KERB, true],
  ["a cell too far along", 4.6, 0, MARK_KERB, false],
  ["below zero at the reach", 0, -3, MARK_KERB, true],
  ["below zero a cell too far", 0, -3.1, MARK_KERB, false],
  ["of grass", 0, 0, MARK_GRASS, false],
])("finds a kerb beside two points from marks %s", (_, dx, dz, kind, found) => {
  const marks = [20, 30].map((x) => [x + dx, dz, kind] as const);
  expect(kerbRuns(road(6, { marks }))).toEqual(found ? [straight(4).slice(2)] : []);
});

it("asks once for a line, with at most 400 of its points, until the cache is cleared or the library changes", async () => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  onTestFinished(() => void vi.useRealTimers());
  const native = fakeNativeSide({ track_map: () => road(2) });
  expect(await trackGeometry(straight(9))).toBeNull();
  expect(await trackGeometry(straight(1100))).toBe(await trackGeometry(straight(1100)));
  clearTrackGeometry();
  await trackGeometry(straight(1100));
  dispatchEvent({ t: "tracks", d: [] });
  await vi.advanceTimersByTimeAsync(1000);
  await trackGeometry(straight(1100));
  expect(native.sent("track_map").map(({ path }) => path.length)).toEqual([400, 400, 400]);
});
