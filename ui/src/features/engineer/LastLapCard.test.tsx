// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { sayLapSave } from "@/bridge/testing/notices";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { followPendingSaves } from "@/state/pendingSaves";
import { live } from "@/telemetry/live";
import type { LapSummary, SessionSnapshot } from "@/telemetry/records";
import { LastLapCard } from "./LastLapCard";
import { useRemoteRole } from "./role";
import { stubIdleResizeObserver } from "@/platform/testing/idleResizeObserver";

const session = (id: string, startedMs: number, laps: number) =>
  ({ id, startedMs, laps, driver: null, gameId: "gt7" }) as StoredSession;
const lap = (number: number, timeMs: number, valid = true) =>
  ({ lapId: `l${number}`, number, timeMs, valid, hasTrace: true }) as LapSummary;
const liveLaps = (count: number) =>
  act(() =>
    live.setSession({ laps: Array.from({ length: count }, () => lap(0, 0)) } as SessionSnapshot),
  );

const linked = (state: "connecting" | "connected") =>
  act(() => useRemoteRole.setState({ status: { role: "engineer", state, driver: "Ana" } }));

/** The driver's app, reached while the link is up: the newest session that has laps is "new". */
function driversApp() {
  return fakeNativeSide({
    query_sessions: () => {
      const { status } = useRemoteRole.getState();
      if (status.role !== "engineer" || status.state !== "connected") {
        throw new Error("the driver is not reachable right now");
      }
      return {
        items: [session("empty", 3, 0), session("new", 2, 3), session("old", 1, 5)],
        total: 3,
      };
    },
    list_laps: ({ sessionId }) =>
      sessionId === "new" ? [lap(1, 50_000, false), lap(2, 92_000), lap(3, 93_000)] : [],
    lap_analyses: () =>
      [
        { lapId: "l2", braking: [{ startM: 10 }] },
        { lapId: "l3", braking: [{ startM: 20 }, { startM: 60 }] },
      ] as never,
    lap_trace: () => ({
      t: [0, 1000, 2000],
      channels: { "lap.distance": [0, 50, 100], "vehicle.speed": [30, 40, 50] },
    }),
  });
}

beforeEach(() => {
  // The bench measures its panels; jsdom lays nothing out.
  stubIdleResizeObserver();
  useSettings.setState({ engineerDesk: { screen: -1, analysis: true } });
  useFollowing.setState({ driverName: "Ana" });
  linked("connected");
  live.setSession(null);
});
afterEach(() => {
  cleanup();
  useFollowing.setState(useFollowing.getInitialState());
  useRemoteRole.setState(useRemoteRole.getInitialState());
});

it("studies the newest session's last lap against its best, at the last lap's braking zones", async () => {
  const native = driversApp();
  render(<LastLapCard />);
  expect((await screen.findByTestId("desk-study-line")).textContent).toBe(
    "1:33.000 · best lap 1:32.000",
  );
  expect(native.sent("list_laps")).toEqual([{ sessionId: "new" }]);
  await screen.findByText(/Ana · last lap \(lap 3\) or Ana · best lap \(lap 2\)/);
  expect(native.sent("lap_trace").map(({ sessionId, lapId }) => [sessionId, lapId])).toEqual([
    ["new", "l3"],
    ["new", "l2"],
  ]);
  expect([...document.querySelectorAll(".corner-chip")].map((chip) => chip.textContent)).toEqual([
    "1",
    "2",
  ]);
});

it("loads again once a new lap is stored, never at the standings, until it is pinned", async () => {
  const native = driversApp();
  const stopFollowing = followPendingSaves();
  try {
    liveLaps(3);
    render(<LastLapCard />);
    await screen.findByTestId("desk-study-line");
    await answersArrived();
    // Counted by the live session, the lap is not listed until it is stored.
    liveLaps(4);
    act(() => sayLapSave("", "saved", { lapId: null, pending: 0, raceOnly: true }));
    await answersArrived();
    expect(native.sent("query_sessions")).toHaveLength(1);
    act(() => sayLapSave("l4", "saved", { pending: 0 }));
    await waitFor(() => expect(native.sent("query_sessions")).toHaveLength(2));

    fireEvent.click(screen.getByText("Switch at every new lap"));
    liveLaps(6);
    act(() => sayLapSave("l6", "saved", { pending: 0 }));
    await answersArrived();
    expect(native.sent("query_sessions")).toHaveLength(2);
    expect(screen.getByTestId("desk-study-line").textContent).toBe(
      "1:33.000 · best lap 1:32.000 · 2 new laps since you pinned it",
    );
  } finally {
    stopFollowing();
  }
});

it("opened before the link is up, studies once it is", async () => {
  driversApp();
  linked("connecting");
  render(<LastLapCard />);
  await screen.findByText(/No laps recorded in this session yet/);
  linked("connected");
  await screen.findByTestId("desk-study-line");
});
