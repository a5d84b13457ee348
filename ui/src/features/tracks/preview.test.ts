import { describe, expect, it } from "vitest";
import type { TrackPoint } from "@/telemetry/records";
import { projectionOf } from "@/trackmap/projection";
import {
  boundaryAt,
  boundaryPoint,
  fitToPreview,
  PREVIEW_HEIGHT,
  PREVIEW_WIDTH,
  previewView,
} from "./preview";

/** A square lap of 400 m drawn at 268 units a side, centred in the box. */
const square: TrackPoint[] = [
  [0, 0],
  [100, 0],
  [100, 100],
  [0, 100],
  [0, 0],
];

describe("track preview", () => {
  it("fits the line into the box, centred", () => {
    expect(fitToPreview(square).slice(0, 3)).toEqual([
      [76, 16],
      [344, 16],
      [344, 284],
    ]);
  });

  it("paints the circuit where the line is drawn", () => {
    const points: TrackPoint[] = [
      [-40, 12],
      [260, 12],
      [260, 90],
    ];
    const { toPanel } = projectionOf(previewView(points), {
      width: PREVIEW_WIDTH,
      height: PREVIEW_HEIGHT,
    });
    const drawn = fitToPreview(points);
    points.forEach((point, index) => {
      const [x, y] = toPanel(point);
      expect([x, y]).toEqual([expect.closeTo(drawn[index]![0]), expect.closeTo(drawn[index]![1])]);
    });
  });

  it("draws a line whose points share one x without dividing by zero", () => {
    const drawn = fitToPreview([
      [5, 0],
      [5, 10],
    ]);
    expect(drawn.flat().every(Number.isFinite)).toBe(true);
  });

  it.each([
    ["on the second corner", [344, 16], 0.25],
    ["25 units from it", [344, 41], 0.25],
    ["26 units away", [344 + 26, 16], null],
  ] as const)("a click %s gives %j", (_, click, boundary) => {
    expect(boundaryAt(fitToPreview(square), [...click])).toBe(boundary);
  });

  it("puts a boundary's dot on the first point that far along", () => {
    const drawn = fitToPreview(square);
    expect(boundaryPoint(drawn, 0.5)).toEqual([344, 284]);
    expect(boundaryPoint(drawn, 0)).toEqual([344, 16]);
  });
});
