// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, test } from "vitest";
import { readoutOf } from "./ChartPanel";
import { ReplayClock } from "./clock";
import { GgPanel, ggScale } from "./GgPanel";
import { MapPanel } from "./MapPanel";
import { MapLooks, StudyContext, type LapStudy } from "./study";
import { locate, prepareTrace, type Head } from "./trace";

afterEach(cleanup);

/** A lap from a game that sends neither the car's position nor its G forces. */
const blind = prepareTrace(
  { t: [0, 1000, 2000], channels: { "lap.distance": [0, 50, 100], "vehicle.speed": [30, 40, 50] } },
  2000,
)!;

const study = {
  a: blind,
  b: null,
  hasPositions: false,
  looks: new MapLooks(),
  clock: new ReplayClock(),
} as unknown as LapStudy;

test("a lap without positions or G says so in its map and g-g panels", () => {
  render(
    <StudyContext value={study}>
      <MapPanel id="map" options={{ laps: "both", lines: "styles" }} onOptions={() => undefined} />
      <GgPanel />
    </StudyContext>,
  );
  expect(screen.getByText(/does not send the car's position/)).toBeTruthy();
  expect(screen.getByText("This game sends no G-force data.")).toBeTruthy();
  expect(document.querySelector("canvas")).toBeNull();
});

test("the g-g scale rounds up to the next half G and ignores spikes", () => {
  const lap = (lateral: (number | null)[]) =>
    prepareTrace(
      {
        t: lateral.map((_, index) => index),
        channels: {
          "lap.distance": lateral.map((_, index) => index),
          "motion.gLateral": lateral,
          "motion.gLongitudinal": lateral.map(() => 0.5),
        },
      },
      0,
    )!;
  expect(ggScale([lap([0.2, -2.3, 7, null])])).toBe(2.5);
  expect(ggScale([lap([0.4, 0.6])])).toBe(1);
  expect(ggScale([lap([1.2, 0]), lap([-2.5, 0])])).toBe(2.5);
});

test("the chart reads a gear as it was held: R for reverse, N for neutral", () => {
  const distance = [0, 10, 20, 30, 40];
  const reversing = prepareTrace(
    { t: distance, channels: { "lap.distance": distance, "transmission.gear": [0, -1, -1, 1, 2] } },
    40,
  )!;
  const gearAt = (m: number) => {
    const at = locate(distance, m);
    const head = { fa: m / 40, atA: at, atB: at, gap: NaN } as Head;
    const lap = { ...study, a: reversing } as LapStudy;
    const units = { speed: "kmh", temperature: "c", pressure: "psi" } as const;
    return readoutOf((key) => key, "en", lap, "gear", units, head).values;
  };
  expect([0, 5, 10, 25, 29, 30, 40].map(gearAt)).toEqual(["N", "N", "R", "R", "R", "1", "2"]);
});
