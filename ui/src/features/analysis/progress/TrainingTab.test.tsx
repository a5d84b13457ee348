// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, onTestFinished } from "vitest";
import type { TrainingGoal } from "@/bridge/methods/report";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { usePendingSaves } from "@/state/pendingSaves";
import { useRemoteRole } from "../../engineer/role";
import { TrainingTab } from "./TrainingTab";

afterEach(cleanup);
beforeEach(() => setSettings({ language: "en" }));

const goal: TrainingGoal = {
  id: "g1",
  zone: 3,
  exercise: "brakeLater",
  source: { sessionId: "s1", lapId: "l4", lap: 4, timeMs: 93_000, fraction: 0.4 },
  state: "planned",
  notes: "Board 100",
  carName: "Car",
  trackName: "Spa",
  context: {
    gameId: "gt7",
    carKey: null,
    vehicleClassKey: null,
    vehicleClassName: null,
    trackKey: null,
    sessionType: "practice",
    fuelUnit: null,
    contextOrigin: "telemetry",
  },
  createdMs: 1_000,
  updatedMs: 1_000,
};

const failed = "Could not load your exercises. Existing data has not been replaced.";

it("keeps the exercises shown when a reload fails", async () => {
  let fail = false;
  fakeNativeSide({
    training_goals: () => {
      if (fail) {
        throw new Error("store busy");
      }
      return [goal];
    },
  });
  render(<TrainingTab />);
  await screen.findByText(/Braking 3/);
  fail = true;
  act(() => usePendingSaves.setState(({ revision }) => ({ revision: revision + 1 })));
  await screen.findByText(failed);
  expect(screen.getByText(/Braking 3/)).toBeTruthy();
});

it("shows only the failure when the first load fails", async () => {
  fakeNativeSide({
    training_goals: () => {
      throw new Error("store busy");
    },
  });
  render(<TrainingTab />);
  await screen.findByText(failed);
  expect(screen.queryByText("No exercises with this status.")).toBeNull();
  expect(screen.queryByText("Show exercises")).toBeNull();
});

it("asks for the followed driver's exercises again whenever the link comes back", async () => {
  const native = fakeNativeSide({ training_goals: () => [goal] });
  const link = (state: "connecting" | "connected" | "reconnecting") =>
    act(() => useRemoteRole.setState({ status: { role: "engineer", state, driver: "Ana" } }));
  link("connecting");
  onTestFinished(() => useRemoteRole.setState(useRemoteRole.getInitialState()));
  render(<TrainingTab />);
  await screen.findByText(/Braking 3/);
  link("connected");
  link("reconnecting");
  link("connected");
  await waitFor(() => expect(native.sent("training_goals")).toHaveLength(4));
});
