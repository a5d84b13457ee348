// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { SessionStints, Stint, StintLap, StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { StintsView } from "./StintsView";

afterEach(cleanup);

let lapNumber = 0;
const lap = (timeMs: number, inPit = false): StintLap => {
  lapNumber += 1;
  return {
    lapId: `l${lapNumber}`,
    number: lapNumber,
    timeMs,
    excluded: null,
    inPit,
    fuelUsed: 1.6,
  };
};

const stint = (boundary: Stint["boundary"], laps: StintLap[]): Stint => ({
  boundary,
  laps,
  eligibleLaps: laps.length,
  bestLapMs: 90_000,
  averageMs: 90_000,
  consistencyMs: 0,
  fuelUsed: 1.6 * laps.length,
  fuelLaps: laps.length,
  pitKnownLaps: laps.length,
});

const racing = (count: number) => Array.from({ length: count }, () => lap(90_000));

/** One stop whose pit-lane lap costs 30 s more than the median lap. */
const answer: SessionStints = {
  fuelUnit: "L",
  truncated: false,
  traceLimited: false,
  stints: [stint("start", [...racing(8), lap(120_000, true)]), stint("pit", racing(8))],
};

const session = {
  id: "s1",
  gameId: "gt7",
  trackKey: "gt7:track:spa",
  trackName: "Spa",
  carName: "Car",
  startedMs: 0,
  laps: 17,
  driver: null,
} as unknown as StoredSession;

it("plans from the analysed session's own stints and offers no other session", async () => {
  setSettings({ language: "en", pitLosses: [], pitLossManual: [] });
  const side = fakeNativeSide({
    session_stints: () => answer,
    session_metadata: () => session,
    list_sessions: () => [session, { ...session, id: "other" }],
  });
  render(<StintsView sessionId="s1" />);
  fireEvent.click(await screen.findByRole("button", { name: "Race strategy" }));
  expect(
    await screen.findByText("Pit stop time measured in this session: 30 s (1 stop)."),
  ).toBeTruthy();
  expect(screen.queryByText("Build from a session")).toBeNull();
  // The stints' own unit: no unit to choose.
  expect(screen.queryByText("Choose the fuel unit before comparing scenarios.")).toBeNull();
  expect(side.sent("list_sessions")).toHaveLength(0);
  expect(side.sent("session_stints")).toEqual([{ sessionId: "s1" }]);
});

it.each([false, true])(
  "keeps each stint's lap details folded, with technical mode %s",
  async (technical) => {
    setSettings({ language: "en", technical });
    fakeNativeSide({ session_stints: () => answer });
    render(<StintsView sessionId="s1" />);
    const [first] = await screen.findAllByRole("button", { name: "Lap details" });
    expect(screen.queryByText("Pace calculation")).toBeNull();
    fireEvent.click(first!);
    expect(screen.getByText("Pace calculation")).toBeTruthy();
  },
);
