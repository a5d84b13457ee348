import { expect, it } from "vitest";
import type { TrackListItem } from "@/telemetry/records";
import { exportFileName, trackFileOf } from "./trackFile";

it.each([
  ["Spa-Francorchamps", "Spa-Francorchamps.corvanetrack.json"],
  ["Autódromo J. C. Pace / Interlagos", "Autódromo_J_C_Pace_Interlagos.corvanetrack.json"],
  ["Tsukuba (reverse)", "Tsukuba_reverse_.corvanetrack.json"],
])("exports %j as %j", (name, file) => {
  expect(exportFileName(name)).toBe(file);
});

it("writes the list's track as a file of its own", () => {
  const track = {
    id: "t1",
    name: "Spa",
    layout: "",
    created: 5,
    sampleCount: 2,
    lengthM: 10,
    points: [
      [0, 0],
      [10, 0],
    ],
    sectors: [0.5],
    current: true,
  } as unknown as TrackListItem;
  const file: unknown = JSON.parse(trackFileOf(track));
  const { current: _, ...listed } = track;
  expect(file).toEqual({ schemaVersion: 1, ...listed, source: "telemetry" });
  expect(trackFileOf(track)).toContain('\n  "schemaVersion": 1');
});
