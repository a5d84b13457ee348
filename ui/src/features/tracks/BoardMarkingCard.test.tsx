// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { addMark, setBoardsService, useBoards, type NewMark } from "@/features/boards/store";
import { setSettings } from "@/settings/store";
import { setCurrentGame } from "@/telemetry/currentGame";
import { gameById, type GameId } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import { BoardMarkingCard } from "./BoardMarkingCard";
import { TracksPage } from "./TracksPage";

const mark = (trackKey: string): NewMark => ({
  gameId: "gt7",
  trackKey,
  trackName: trackKey,
  n: 100,
  feet: false,
  left: true,
  x: 1,
  z: 2,
  entryM: null,
  estimatedM: null,
  alongM: null,
  corner: null,
});

beforeEach(() => {
  localStorage.setItem("corvane.section.boards", "1");
  useBoards.setState({ mine: [], sending: false, error: null });
});

afterEach(() => {
  cleanup();
  setBoardsService(null);
  setCurrentGame("gt7");
});

it("speaks of its own game while the dashboards of another are loaded", () => {
  setSettings({ language: "en" });
  setCurrentGame("f1");
  render(<BoardMarkingCard game={gameById("gt7")} />);
  expect(screen.getByText(/stop beside a braking board in GT7/)).toBeTruthy();
  expect(screen.getByRole("status").textContent).toContain("Connect GT7 and get on track.");
});

it("calls the live track by the page's own words while nobody has named it", async () => {
  setSettings({ language: "pt-BR" });
  const points: [number, number][] = Array.from({ length: 12 }, (_, index) => [index * 10, 0]);
  const map = {
    id: null,
    key: null,
    name: "Unknown Track",
    layout: "",
    quality: "learned",
  } as const;
  const edges = { left: points, right: points, walls: [], runoff: [], labels: [], boards: [] };
  fakeNativeSide({
    track_map: () => ({
      ...map,
      ...edges,
      closed: false,
      marks: [],
      markSize: 1.5,
      surfaceLaps: 0,
    }),
  });
  live.setSession({ track: { id: "t", name: "Unknown Track", points } } as never);
  render(<BoardMarkingCard game={gameById("gt7")} />);
  await answersArrived();
  expect(screen.getByRole("status").textContent).toMatch(/^Pista não identificada /);
  live.setSession(null);
});

it("keeps the marks until the driver signs in, then sends them", async () => {
  setSettings({ language: "en" });
  fakeNativeSide({ app_info: () => ({ appVersion: "1.0" }) as never });
  [mark("a"), mark("b")].forEach(addMark);
  render(<BoardMarkingCard game={gameById("gt7")} />);
  expect(screen.getByText(/2 marks waiting to be sent/)).toBeTruthy();
  expect(screen.getByRole("button", { name: "Open Online" })).toBeTruthy();
  expect(screen.getByText("2 more marks on other tracks.")).toBeTruthy();
  cleanup();

  const submit = vi.fn(async () => null);
  setBoardsService({ signedIn: () => true, publicList: async () => ({ boards: [] }), submit });
  render(<BoardMarkingCard game={gameById("gt7")} />);
  fireEvent.click(screen.getByRole("button", { name: "Send 2 marks" }));
  expect(
    await screen.findByText("All sent. The Corvane team reviews and approves the boards."),
  ).toBeTruthy();
  expect(submit).toHaveBeenCalledTimes(1);
});

it("tells why a mark cannot be sent, and keeps it", async () => {
  setSettings({ language: "en" });
  fakeNativeSide({ app_info: () => ({ appVersion: "1.0" }) as never });
  addMark(mark("a"));
  const submit = async () => Promise.reject(new Error("rate_limited"));
  setBoardsService({ signedIn: () => true, publicList: async () => ({ boards: [] }), submit });
  render(<BoardMarkingCard game={gameById("gt7")} />);
  fireEvent.click(screen.getByRole("button", { name: "Send 1 mark" }));
  expect(await screen.findByText(/Couldn't send now \(rate_limited\)/)).toBeTruthy();
  expect(useBoards.getState().mine.map((kept) => kept.sent)).toEqual([false]);
});

it.each<[GameId, boolean]>([
  ["gt7", true],
  ["fh", false],
])("the Tracks page of %s shows the card: %s", async (game, shown) => {
  setSettings({ language: "en", game });
  fakeNativeSide();
  render(<TracksPage />);
  await answersArrived();
  expect(Boolean(screen.queryByText("Mark braking boards"))).toBe(shown);
});
