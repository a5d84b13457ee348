// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type {
  SessionStints,
  StintBoundary,
  StintLap,
  StoredSession,
} from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings, useSettings } from "@/settings/store";
import { SessionBaseline } from "./SessionBaseline";

afterEach(cleanup);

const lap = (timeMs: number, inPit = false): StintLap => ({
  lapId: "",
  number: 0,
  timeMs,
  excluded: null,
  inPit,
  fuelUsed: 1.6,
});
const racing = (count: number) => Array.from({ length: count }, () => lap(90000));
/** The planner reads only the laps; the figures beside them are left empty. */
const stint = (boundary: StintBoundary, laps: StintLap[]) => ({
  boundary,
  laps,
  eligibleLaps: 0,
  pitKnownLaps: 0,
  bestLapMs: null,
  averageMs: null,
  consistencyMs: null,
  fuelUsed: null,
  fuelLaps: 0,
});

/** Two stops whose pit-lane laps cost 32.4 s and 30.0 s more than the median. */
const stints: SessionStints = {
  fuelUnit: "kg",
  truncated: false,
  traceLimited: false,
  stints: [
    stint("start", [...racing(8), lap(122400, true)]),
    stint("pit", [...racing(8), lap(120000, true)]),
    stint("pit", racing(8)),
  ],
};

const page = (...items: StoredSession[]) => ({ items, total: items.length });

const session = {
  id: "s1",
  gameId: "f1",
  trackKey: "monza",
  trackName: "Monza",
  carName: "F1 car",
  startedMs: 0,
  laps: 26,
  driver: null,
} as unknown as StoredSession;

it("measures an F1 session's stops once however often it is opened", async () => {
  setSettings({ language: "en", pitLosses: [], pitLossManual: [] });
  fakeNativeSide({ query_sessions: () => page(session), session_stints: () => stints });
  const props = { gameId: "f1", unit: "kg", pitLossSeconds: 25, fill: () => {} };
  const first = render(<SessionBaseline {...props} />);
  expect(
    await screen.findByText("Pit stop time measured in this session: 31.2 s (2 stops)."),
  ).toBeTruthy();
  first.unmount();
  render(<SessionBaseline {...props} />);
  await screen.findByText(/31\.2 s/);
  expect(useSettings.getState().pitLosses).toMatchObject([
    { key: "f1:monza", seconds: 31.2, stops: 2, sessions: ["s1"] },
  ]);
});

it("offers the game's and unknown games' own sessions with laps, reading pages until it has enough", async () => {
  setSettings({ language: "en" });
  const full = (offset: number, make: (n: number) => StoredSession) =>
    Array.from({ length: 100 }, (_, n) => make(offset + n));
  const ofGame = (gameId: string | null) => (n: number) =>
    ({ ...session, id: `s${n}`, gameId, startedMs: -n }) as unknown as StoredSession;
  const pages: Record<number, StoredSession[]> = {
    0: [
      ...full(0, ofGame("gt7")).slice(0, 97),
      { ...session, id: "followed", driver: "Ana" } as StoredSession,
      { ...session, id: "empty", laps: 0 } as StoredSession,
      ofGame(null)(97),
    ],
    100: full(100, ofGame("f1")),
    200: full(200, ofGame("f1")).slice(0, 40),
  };
  const side = fakeNativeSide({
    query_sessions: (params) => page(...(pages[(params as { offset: number }).offset] ?? [])),
  });
  render(<SessionBaseline gameId="f1" unit="kg" pitLossSeconds={25} fill={() => {}} />);
  await answersArrived();
  expect(side.sent("query_sessions")).toEqual([
    { filters: {}, offset: 0, limit: 100, sort: "newest" },
    { filters: {}, offset: 100, limit: 100, sort: "newest" },
  ]);
  const options = [...screen.getByRole("combobox").querySelectorAll("option")].map((o) => o.value);
  expect(options).toContain("s97");
  expect(options).not.toContain("followed");
  expect(options).not.toContain("empty");
  expect(options.filter((id) => id.startsWith("s"))).toHaveLength(60);
});

it.each([
  [30, true],
  [601, false],
  [0, false],
])("offers to save a typed pit loss of %d s: %s", async (pitLossSeconds, offered) => {
  setSettings({ language: "en", pitLosses: [], pitLossManual: [] });
  fakeNativeSide({ query_sessions: () => page(session), session_stints: () => stints });
  render(<SessionBaseline gameId="f1" unit="kg" pitLossSeconds={pitLossSeconds} fill={() => {}} />);
  await screen.findByText(/31\.2 s/);
  const save = screen.queryByRole("button", { name: /as the pit stop time for Monza/ });
  expect(save !== null).toBe(offered);
  if (save) {
    // A sentence with no frame reads as a hint, not as something to press.
    expect(save.classList.contains("ghost")).toBe(false);
    fireEvent.click(save);
    expect(useSettings.getState().pitLossManual).toMatchObject([{ key: "f1:monza", seconds: 30 }]);
    expect(await screen.findByText(/Pit stop time you set for Monza: 30 s/)).toBeTruthy();
  }
});

it("measures the stints a host hands in, reading only that session's metadata", async () => {
  setSettings({ language: "en", pitLosses: [], pitLossManual: [] });
  const side = fakeNativeSide({
    query_sessions: () => page(session),
    session_metadata: () => session,
    session_stints: () => ({ ...stints, stints: [] }),
  });
  const props = { gameId: "f1", unit: "kg", pitLossSeconds: 25, fill: () => {} };
  render(<SessionBaseline {...props} source={stints} sessionId="s1" />);
  expect(
    await screen.findByText("Pit stop time measured in this session: 31.2 s (2 stops)."),
  ).toBeTruthy();
  // The track comes with the metadata: only then is there a place to remember the stops.
  await screen.findByRole("button", { name: /as the pit stop time for Monza/ });
  expect(screen.queryByRole("combobox")).toBeNull();
  expect(side.sent("session_metadata")).toEqual([{ sessionId: "s1" }]);
  expect(side.sent("query_sessions")).toHaveLength(0);
  expect(side.sent("session_stints")).toHaveLength(0);
  expect(useSettings.getState().pitLosses).toMatchObject([{ key: "f1:monza", stops: 2 }]);
});
