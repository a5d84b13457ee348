// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { SessionProgress } from "@/bridge/methods/report";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings, useSettings } from "@/settings/store";
import type { LapSummary } from "@/telemetry/records";
import { EvolutionStudy } from "./EvolutionStudy";
import { stubIdleResizeObserver } from "@/platform/testing/idleResizeObserver";

afterEach(cleanup);
beforeEach(() => {
  // The lap view measures its panels; jsdom lays nothing out.
  stubIdleResizeObserver();
  useSettings.setState(useSettings.getInitialState());
  setSettings({ language: "en", driverColors: ["#112233", "#445566"] });
});

const progress = (sessionId: string, startedMs: number) =>
  ({ sessionId, startedMs, title: sessionId }) as SessionProgress;
const lap = (timeMs: number) =>
  ({ lapId: `l${timeMs}`, number: 1, timeMs, valid: true, hasTrace: true }) as LapSummary;

it("names the session studied and the one against it in the colours of their laps", async () => {
  fakeNativeSide({
    list_laps: ({ sessionId }) => [lap(sessionId === "Monday" ? 91_000 : 90_000)],
    lap_analyses: () => [],
  });
  render(<EvolutionStudy sessions={[progress("Monday", 1), progress("Tuesday", 2)]} />);
  const studied = await screen.findByText("Session");
  expect([studied, screen.getByText("Against")].map(({ style }) => style.color)).toEqual([
    "rgb(17, 34, 51)",
    "rgb(68, 85, 102)",
  ]);
});
