// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { dispatchEvent, type PushedEvent } from "@/bridge/events";
import type { SessionNotice } from "@/bridge/notice";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import type { LapSummary, TrackListItem } from "@/telemetry/records";
import { TrackPreview } from "@/features/tracks/TrackPreview";
import { clearTrackGeometry } from "./outlines";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const track: TrackListItem = {
  id: "t1",
  name: "Spa",
  layout: "",
  created: 0,
  lengthM: 400,
  sampleCount: 40,
  sectors: [],
  points: Array.from({ length: 40 }, (_, n): [number, number] => [n * 10, 0]),
  current: true,
};

const told = (notice: SessionNotice): PushedEvent => ({
  t: "notice",
  d: { kind: "session", notice },
});
const lapCompleted = told({ kind: "lapCompleted", sessionId: "s", lap: {} as LapSummary });
const tracks: PushedEvent = { t: "tracks", d: [track] };

it("asks for the map once for each change of the library, however many events tell of it", async () => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
  const native = fakeNativeSide({ track_map: () => null });
  const asked = () => native.sent("track_map").length;
  render(<TrackPreview track={track} gameId="gt7" onSectors={() => {}} label="Spa" />);
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(asked()).toBe(1);

  // Each event arrives on its own, a millisecond after the one before, as the socket delivers them.
  const arrive = async (...events: PushedEvent[]) => {
    for (const event of events) {
      act(() => dispatchEvent(event));
      await act(() => vi.advanceTimersByTimeAsync(1));
    }
  };
  const steps: [string, () => Promise<void>, number][] = [
    [
      "the first lap on a learned track",
      () =>
        arrive(
          lapCompleted,
          tracks,
          told({ kind: "trackIdentified", trackId: "t1", name: "Spa", probable: false }),
          told({ kind: "referenceUpdated", lap: 1, timeMs: 90_000 }),
        ),
      1,
    ],
    ["a later lap, whose surfaces the track takes", () => arrive(lapCompleted), 1],
    ["a track renamed", () => arrive(tracks), 1],
    [
      "a lap, then new track maps",
      async () => {
        await arrive(lapCompleted);
        act(clearTrackGeometry);
      },
      1,
    ],
    [
      "what changes no map",
      () =>
        arrive(told({ kind: "referenceUpdated", lap: 2, timeMs: 89_000 }), {
          t: "standings",
          d: [],
        }),
      0,
    ],
  ];
  for (const [what, happen, requests] of steps) {
    const before = asked();
    await happen();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(asked() - before, what).toBe(requests);
  }
});
