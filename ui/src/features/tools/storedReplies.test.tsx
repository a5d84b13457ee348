// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { sayLapSave } from "@/bridge/testing/notices";
import { setSettings } from "@/settings/store";
import { followPendingSaves, usePendingSaves } from "@/state/pendingSaves";
import { SessionSetupPanel } from "./SessionSetupPanel";
import { SetupComparison } from "./SetupComparison";
import { SetupLibrary } from "./SetupLibrary";

// The driver's own session of a known car: a source of setups, and one that may declare one.
const session = { id: "s1", source: "live", gameId: "gt7", carKey: "c1" } as StoredSession;

beforeEach(() => {
  setSettings({ language: "en" });
  usePendingSaves.setState(usePendingSaves.getInitialState());
  return followPendingSaves();
});
afterEach(cleanup);

it.each<[string, ReactElement, string[]]>([
  ["the setup library", <SetupLibrary gameId="gt7" />, ["query_sessions", "setup_library"]],
  [
    "a session's setup",
    <SessionSetupPanel sessionId="s1" />,
    ["session_metadata", "session_setup", "setup_library"],
  ],
  ["the setup comparison", <SetupComparison gameId="gt7" />, ["setup_comparison_sessions"]],
])(
  "%s asks again when a lap is stored, and nothing at the race's standings",
  async (_, view, asks) => {
    const native = fakeNativeSide({
      query_sessions: () => ({ items: [session], total: 1 }),
      session_metadata: () => session,
      setup_library: () => [],
      setup_comparison_sessions: () => ({ sessions: [], truncated: false }),
    });
    render(view);
    await waitFor(() =>
      expect(new Set(native.calls.map(({ method }) => method))).toEqual(new Set(asks)),
    );
    await answersArrived();
    const asked = native.calls.length;

    act(() => sayLapSave("", "saved", { lapId: null, pending: 0, raceOnly: true }));
    await answersArrived();
    expect(native.calls.slice(asked)).toEqual([]);

    act(() => sayLapSave("l1", "saved", { pending: 0 }));
    await waitFor(() =>
      expect(
        native.calls
          .slice(asked)
          .map(({ method }) => method)
          .sort(),
      ).toEqual(asks),
    );
  },
);
