// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { usePendingSaves } from "@/state/pendingSaves";
import { SetupComparison } from "./SetupComparison";
import type { StoredSession } from "@/bridge/methods/sessions";
import type {
  ComparisonCandidate,
  SavedSetup,
  SetupSide,
  SetupComparison as Report,
} from "@/bridge/methods/setups";

afterEach(cleanup);

const candidate = (sessionId: string, trackKey: string | null = "spa") =>
  ({
    sessionId,
    title: `Run ${sessionId}`,
    setupName: `Setup ${sessionId}`,
    carName: "GR86",
    trackName: "Spa",
    startedMs: 0,
    gameId: "gt7",
    carKey: "car",
    trackKey,
    sessionType: "practice",
  }) as ComparisonCandidate;

const setup: SavedSetup = {
  id: "x1",
  name: "Dry",
  notes: "",
  gameId: "gt7",
  carKey: "car",
  carName: "GR86",
  trackKey: null,
  trackName: null,
  createdMs: 0,
  parameters: [],
};

const side = (fields: Partial<SetupSide>): SetupSide => ({
  setup,
  session: {
    id: "a",
    title: "",
    carName: "GR86",
    trackName: "Spa",
    sessionType: "practice",
    status: "closed",
  } as StoredSession,
  totalLaps: 5,
  eligibleLaps: 0,
  unknownPitLaps: 5,
  exclusions: { unknownPit: 5 },
  truncated: false,
  traceLimited: false,
  laps: [],
  bestLapMs: null,
  averageMs: null,
  medianMs: null,
  consistencyMs: null,
  ...fields,
});

const noDelta = { bestLapMs: null, averageMs: null, medianMs: null, consistencyMs: null };

function pick(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

it("pairs only sessions of the same car and track, and clears B when A changes", async () => {
  setSettings({ language: "en" });
  const sessions = [candidate("a"), candidate("b"), candidate("lone", null)];
  fakeNativeSide({ setup_comparison_sessions: () => ({ sessions, truncated: false }) });
  render(<SetupComparison gameId="gt7" />);
  await screen.findByLabelText("Session A");
  pick("Session A", "a");
  const b = screen.getByLabelText("Session B") as HTMLSelectElement;
  expect([...b.options].map((option) => option.value)).toEqual(["", "b"]);
  pick("Session B", "b");
  expect(b.value).toBe("b");
  pick("Session A", "lone");
  expect([b.value, b.disabled]).toEqual(["", true]);
  expect(screen.getByText(/No other session with a declared setup/)).toBeTruthy();
});

it("asks again with the unknown-pit laps once the box is ticked", async () => {
  setSettings({ language: "en" });
  const report = (include: boolean): Report => {
    const laps = include ? [{ lapId: "1", number: 1, timeMs: 90_000 }] : [];
    const eligible = { eligibleLaps: laps.length, laps };
    return { a: side(eligible), b: side(eligible), delta: noDelta, differences: [] };
  };
  const native = fakeNativeSide({
    setup_comparison_sessions: () => ({
      sessions: [candidate("a"), candidate("b")],
      truncated: true,
    }),
    setup_compare: ({ includeUnknownPit }) => report(includeUnknownPit),
  });
  render(<SetupComparison gameId="gt7" />);
  expect(await screen.findByText(/Showing the 500 most recent/)).toBeTruthy();
  pick("Session A", "a");
  pick("Session B", "b");
  expect(
    await screen.findAllByText(/^0 of 5 inspected laps eligible · 5 with unknown/),
  ).toHaveLength(2);
  expect(screen.getAllByText("Unknown pit coverage: 5")).toHaveLength(2);
  expect(screen.queryByRole("img", { name: "Eligible lap times" })).toBeNull();
  fireEvent.click(screen.getByLabelText("Include laps with unknown pit coverage"));
  expect(await screen.findAllByText(/^1 of 5 inspected laps eligible/)).toHaveLength(2);
  expect(native.sent("setup_compare")).toEqual([
    { sessionA: "a", sessionB: "b", includeUnknownPit: false },
    { sessionA: "a", sessionB: "b", includeUnknownPit: true },
  ]);
  expect(screen.getByRole("img", { name: "Eligible lap times" })).toBeTruthy();
});

it("shows the metrics, their deltas and the changed parameters", async () => {
  setSettings({ language: "en" });
  const pace = { bestLapMs: 90_000, averageMs: 91_000, medianMs: 90_500, consistencyMs: 420 };
  fakeNativeSide({
    setup_comparison_sessions: () => ({
      sessions: [candidate("a"), candidate("b")],
      truncated: false,
    }),
    setup_compare: () => ({
      a: side({ ...pace, eligibleLaps: 3 }),
      b: side({ ...pace, bestLapMs: 89_750, eligibleLaps: 3 }),
      delta: { bestLapMs: -250, averageMs: 0, medianMs: 1500, consistencyMs: null },
      differences: [
        {
          key: "gt7.arbFront",
          a: { key: "gt7.arbFront", value: 6, unit: "" },
          b: { key: "gt7.arbFront", value: 7, unit: "" },
          delta: 1,
        },
        { key: "wing", a: { key: "wing", value: 3, unit: "deg" }, b: null, delta: null },
      ],
    }),
  });
  render(<SetupComparison gameId="gt7" />);
  await screen.findByLabelText("Session A");
  pick("Session A", "a");
  pick("Session B", "b");
  const rows = async (caption: RegExp | string) =>
    [...(await screen.findByText(caption)).closest("table")!.querySelectorAll("tbody tr")].map(
      (row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent),
    );
  expect(await rows("Observed session metrics")).toEqual([
    ["Best lap", "1:30.000", "1:29.750", "\u22120.250 s"],
    ["Average lap", "1:31.000", "1:31.000", "±0.000 s"],
    ["Median lap", "1:30.500", "1:30.500", "+1.500 s"],
    ["Consistency (standard deviation)", "0.42 s", "0.42 s", "—"],
  ]);
  expect(await rows("Front anti-roll bar")).toEqual([
    ["Front anti-roll bar", "6", "7", "+1"],
    ["wing", "3 deg", "—", "—"],
  ]);
  expect(screen.queryByText(/Fewer than 3 eligible/)).toBeNull();
});

it("compares again when a session finishes saving", async () => {
  setSettings({ language: "en" });
  const native = fakeNativeSide({
    setup_comparison_sessions: () => ({
      sessions: [candidate("a"), candidate("b")],
      truncated: false,
    }),
    setup_compare: () => ({ a: side({}), b: side({}), delta: noDelta, differences: [] }),
  });
  render(<SetupComparison gameId="gt7" />);
  await screen.findByLabelText("Session A");
  pick("Session A", "a");
  pick("Session B", "b");
  await screen.findAllByText(/^0 of 5 inspected laps eligible/);
  act(() => usePendingSaves.setState((saves) => ({ revision: saves.revision + 1 })));
  await waitFor(() => expect(native.sent("setup_compare")).toHaveLength(2));
  expect((screen.getByLabelText("Session B") as HTMLSelectElement).value).toBe("b");
});
