// @vitest-environment jsdom
import { beforeEach, expect, test, vi } from "vitest";
import type { TrackBoard, TrackGeometry } from "@/trackmap/geometry";
import { boardsOfTrack } from "./placement";
import type { NewMark } from "./store";

const mark = {
  gameId: "gt7",
  trackKey: "spa",
  n: 100,
  feet: false,
  left: true,
  x: 0,
  z: 0,
} as NewMark;

/** The store as a newly opened window has it. */
function openWindow() {
  vi.resetModules();
  return import("./store");
}

beforeEach(() => localStorage.clear());

test("a refresh in one window keeps the marks made since in another, and drops approved ones", async () => {
  const [analysis, tracks] = [await openWindow(), await openWindow()];
  const service = {
    signedIn: () => true,
    submit: async () => null,
    publicList: async () => ({ boards: [{ ...mark, x: 5 }, { n: 50 }] }),
  };
  analysis.setBoardsService(service);
  tracks.setBoardsService(service);
  tracks.addMark(mark);
  await tracks.sendMarks();
  const unsent = tracks.addMark(mark);

  await analysis.refreshBoards();

  const { mine, community } = (await openWindow()).useBoards.getState();
  expect(mine).toEqual([unsent]);
  expect(community).toMatchObject([{ x: 5, count: 1 }]);
});

test("a window shows the marks that another has stored since", async () => {
  const [analysis, tracks] = [await openWindow(), await openWindow()];
  const made = tracks.addMark(mark);
  window.dispatchEvent(new StorageEvent("storage", { key: "corvane.boards.v1" }));
  expect(analysis.useBoards.getState().mine).toEqual([made]);
});

test("marks go in fifties, and a failure leaves the rest unsent", async () => {
  const { addMark, sendMarks, setBoardsService, useBoards } = await openWindow();
  const submit = vi.fn().mockResolvedValueOnce(null).mockRejectedValue(new Error("rateLimited"));
  setBoardsService({ signedIn: () => true, submit, publicList: async () => ({}) });
  Array.from({ length: 120 }, () => addMark(mark));

  expect(await sendMarks()).toBe(50);

  const { mine, error, sending } = useBoards.getState();
  expect([mine.filter(({ sent }) => !sent).length, error, sending]).toEqual([
    70,
    "rateLimited",
    false,
  ]);
});

test("a mark hides the estimates of its own corner only", () => {
  const estimate = (corner: number, x: number) =>
    ({ n: 100, x, z: 0, corner, source: "estimated" }) as TrackBoard;
  const boards = [estimate(5, 20), estimate(5, 70), estimate(6, 150)];
  const geometry = { key: "spa", boards } as TrackGeometry;
  const marked = {
    community: [{ ...mark, count: 2 }],
    mine: [
      { ...mark, x: 4 },
      { ...mark, trackKey: "monza" },
    ],
  };
  expect(boardsOfTrack(geometry, marked).map(({ x, source }) => [x, source])).toEqual([
    [150, "estimated"],
    [0, "community"],
  ]);
});
