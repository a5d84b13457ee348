// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { expect, it, onTestFinished, vi } from "vitest";
import { setSettings } from "@/settings/store";
import { live } from "@/telemetry/live";
import { engineStatus } from "@/telemetry/testing/status";
import type { DashboardAlert } from "../document/types";
import { elapse } from "../testing/drawing";
import { receive } from "../testing/telemetry";
import { AlertOverlay } from "./AlertOverlay";
import { beep } from "./beep";
import { defaultAlerts } from "./defaults";

vi.mock("./beep");

function watch(alerts: DashboardAlert[] = defaultAlerts("en", "gt7")) {
  const { container } = render(<AlertOverlay alerts={alerts} />);
  const banners = () =>
    [...container.querySelectorAll(".alert-banner")].map((banner) => banner.textContent);
  const bannersAfter = (ms: number, values: Record<string, number>) => {
    for (let driven = 0; driven < ms; driven += 100) {
      receive(values);
      elapse(100);
    }
    return banners();
  };
  return { banners, bannersAfter };
}

it("warns of low fuel, and keeps only system alerts once the frames stop", () => {
  const { banners, bannersAfter } = watch();
  expect(bannersAfter(200, { "fuel.lapsRemaining": 1.5 })).toEqual([]);
  expect(bannersAfter(200, { "fuel.lapsRemaining": 1.49, "connection.state": 6 })).toEqual([
    "LOW FUEL",
    "GT7 CONNECTION LOST",
  ]);
  elapse(1600);
  expect(banners()).toEqual(["GT7 CONNECTION LOST"]);
});

it("says which game's link was lost, unless the driver has reworded the message", () => {
  live.setStatus(engineStatus({ source: "live", state: "CONNECTION_LOST", game: "f1" }));
  onTestFinished(() => live.setStatus(engineStatus()));
  const [lost, reworded] = [defaultAlerts("pt-BR", "gt7"), defaultAlerts("en", "gt7")].map(
    (alerts) => alerts.find((alert) => alert.name === "Connection lost")!,
  );
  const { bannersAfter } = watch([lost!, { ...reworded!, id: "mine", message: "GT7 IS GONE" }]);
  expect(bannersAfter(200, { "connection.state": 6 })).toEqual([
    "CONEXÃO COM O F1 25 PERDIDA",
    "GT7 IS GONE",
  ]);
});

it("shows a fuel deficit for 8 s, and again on each new lap", () => {
  const { bannersAfter } = watch();
  const onLap = (lap: number) => ({ "fuel.surplusLaps": -0.4, "timing.lapCount": lap });
  expect(bannersAfter(7900, onLap(3))).toEqual(["FUEL DEFICIT"]);
  expect(bannersAfter(400, onLap(3))).toEqual([]);
  expect(bannersAfter(200, onLap(4))).toEqual(["FUEL DEFICIT"]);
});

it.each([
  [false, 1],
  [true, 0],
])("beeps once as a banner appears (muted: %s)", (alertsMuted, beeps) => {
  vi.mocked(beep).mockClear();
  setSettings({ alertsMuted });
  const { bannersAfter } = watch(
    defaultAlerts("en", "gt7").map((alert, index) => ({
      ...alert,
      message: "",
      sound: index === 0,
    })),
  );
  bannersAfter(200, { "fuel.lapsRemaining": 1 });
  expect(bannersAfter(200, { "fuel.lapsRemaining": 1, "alerts.offTrackSurface": 1 })).toEqual([
    "Low fuel",
    "Off track",
  ]);
  expect(beep).toHaveBeenCalledTimes(beeps);
});
