// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { StoredSession } from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { followPendingSaves, usePendingSaves } from "@/state/pendingSaves";
import { AnalysisPage } from "./AnalysisPage";

const session = (id: string, laps: number, trackName = "Spa") =>
  ({
    id,
    laps,
    trackName,
    carName: "GT-R",
    startedMs: Date.UTC(2026, 11, 26),
    driver: null,
  }) as StoredSession;

/** What the store says once a lap, or else the race's standings, are stored. */
function saved(what: "lap" | "standings") {
  act(() =>
    dispatchEvent({
      t: "notice",
      d: {
        kind: "persistence",
        sessionId: "live",
        lapId: what === "lap" ? "lap" : null,
        state: "saved",
        pending: 0,
        detail: "",
        heldInMemory: false,
        raceOnly: what === "standings",
      },
    }),
  );
}

beforeEach(() => {
  usePendingSaves.setState(usePendingSaves.getInitialState());
  return followPendingSaves();
});
afterEach(cleanup);

it("asks for the newest sessions again when a lap is stored, and for nothing at the standings", async () => {
  let stored = [session("a", 3), session("empty", 0)];
  const native = fakeNativeSide({
    query_sessions: () => ({ items: stored, total: stored.length }),
    list_laps: () => [],
  });
  render(<AnalysisPage />);
  await screen.findByRole("option", { name: /^You · Spa · GT-R/ });
  expect(native.sent("query_sessions")).toEqual([
    { filters: {}, offset: 0, limit: 50, sort: "newest" },
  ]);
  // The newest session is chosen once it is listed, and its laps asked for.
  await waitFor(() => expect(native.sent("list_laps")).toEqual([{ sessionId: "a" }]));
  await answersArrived();
  const asked = native.calls.length;

  saved("standings");
  saved("standings");
  await answersArrived();
  expect(native.calls.slice(asked)).toEqual([]);

  stored = [session("b", 1, "Monza"), ...stored];
  saved("lap");
  await screen.findByRole("option", { name: /^You · Monza/ });
  expect(native.sent("query_sessions")).toHaveLength(2);
  expect(native.sent("list_sessions")).toEqual([]);
});

it("finds an older session by a search, and still offers it once the search is cleared", async () => {
  const older = session("older", 2, "Suzuka");
  const native = fakeNativeSide({
    query_sessions: ({ filters }) => {
      const items = filters.search ? [older] : [session("a", 3), session("b", 1, "Monza")];
      return { items, total: items.length };
    },
    session_metadata: ({ sessionId }) => (sessionId === "older" ? older : null),
    list_laps: () => [],
  });
  render(<AnalysisPage />);
  await screen.findByRole("option", { name: /^You · Spa/ });
  const search = screen.getByRole("searchbox", { name: "Search sessions" });
  fireEvent.change(search, { target: { value: "suz" } });
  await screen.findByRole("option", { name: /^You · Suzuka/ });
  expect(native.sent("query_sessions").at(-1)?.filters).toEqual({ search: "suz" });
  // The chosen session stays offered; the others are those found.
  expect(screen.queryByRole("option", { name: /^You · Monza/ })).toBeNull();

  fireEvent.change(screen.getByRole("combobox", { name: "Session" }), {
    target: { value: "older" },
  });
  fireEvent.change(search, { target: { value: "" } });
  await screen.findByRole("option", { name: /^You · Monza/ });
  expect(screen.getByRole("option", { name: /^You · Suzuka/ })).toBeTruthy();
  expect(native.sent("session_metadata")).toEqual([{ sessionId: "older" }]);
});

it("offers the sessions with laps that lie behind a run of sessions started and never driven", async () => {
  const history = [
    ...Array.from({ length: 60 }, (_, n) => session(`idle${n}`, 0)),
    session("driven", 4, "Monza"),
  ];
  const native = fakeNativeSide({
    query_sessions: ({ offset, limit }) => ({
      items: history.slice(offset, offset + limit),
      total: history.length,
    }),
    list_laps: () => [],
  });
  render(<AnalysisPage />);
  await screen.findByRole("option", { name: /^You · Monza/ });
  expect(screen.queryByText(/No stored sessions with detailed laps yet/)).toBeNull();
  expect(native.sent("query_sessions")).toEqual([
    { filters: {}, offset: 0, limit: 50, sort: "newest" },
    { filters: {}, offset: 50, limit: 100, sort: "newest" },
  ]);
});
