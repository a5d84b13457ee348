import { describe, expect, it } from "vitest";
import { t } from "@/i18n";
import type { CarStanding } from "@/telemetry/records";
import { standing } from "../../testing/telemetry";
import { carShapeOf } from "../tyres/carShape";
import { carModel } from "./carModel";
import { HeadingTracker, nearCars, sideThreats } from "./proximity";
import { formatGap, gapToLeader, gapToPlayerMs, towerRows } from "./standings";

describe("the tower", () => {
  it.each([
    [15, 10, [1, null, 13, 14, 15, 16, 17, 18, 19, 20]],
    [2, 4, [1, 2, 3, 4]],
    [24, 5, [1, null, 22, 23, 24]],
    [15, 3, [1, null, 15]],
  ])("around P%i of 24 fills %i rows", (place, rows, positions) => {
    const field = Array.from({ length: 25 }, (_, position) =>
      standing(position, { player: position === place }),
    );
    expect(
      towerRows(field, { rows, focus: "me", pinLeader: true }).map((car) => car?.position ?? null),
    ).toEqual(positions);
  });

  it.each<[Partial<CarStanding>, string, string, string]>([
    [{ gapMs: 1234 }, "en", "+1.234", "−3.200"],
    [{ gapMs: 1234 }, "pt-BR", "+1,234", "−3,200"],
    [{ gapMs: 75_400 }, "en", "+75.4", "+71.0"],
    [{ gapMs: 9000, lapsDown: 2, bestLapMs: 90_500 }, "en", "+2L", "+0.500"],
    [{}, "en", "—", "—"],
  ])("words the gaps of %j in %s", (fields, language, toLeader, toPlayer) => {
    const car = standing(2, fields);
    expect(gapToLeader(car, t, "widget.tower.lapsDown", language)).toBe(toLeader);
    const toPlayerMs = gapToPlayerMs(car, standing(3, { gapMs: 4434, bestLapMs: 90_000 }));
    expect(formatGap(toPlayerMs, language)).toBe(toPlayer);
  });
});

describe("the radar", () => {
  /** Driving towards −z, "up" on the map, and by now 30 m past where the standings were taken. */
  function carsAround(other: Partial<CarStanding>) {
    const tracker = new HeadingTracker();
    [NaN, -29, -29.5, -30].forEach((z) => tracker.update([0, z]));
    const field = [
      standing(1, other),
      standing(2, { player: true, x: 0, z: 0, lapFraction: 0.999 }),
    ];
    return nearCars(
      field,
      { position: [0, -30], heading: tracker.heading, lapFraction: 0 },
      5000,
      25,
    );
  }

  it.each([
    [
      { x: 3, z: -2 },
      { left: 0, right: 3 },
    ],
    [
      { x: 3, z: -6 },
      { left: 0, right: 2 },
    ],
    [
      { x: 3, z: -12 },
      { left: 0, right: 1 },
    ],
    [
      { x: -3, z: 12 },
      { left: 1, right: 0 },
    ],
    [
      { x: 8, z: -2 },
      { left: 0, right: 0 },
    ],
    [
      { x: 3, z: -2, inPit: true },
      { left: 0, right: 0 },
    ],
  ])("warns of a car at %j", (car, threats) => {
    expect(sideThreats(carsAround(car), NaN)).toEqual(threats);
  });

  it("makes do with lap fractions, across the line, and with the game's spotter", () => {
    const cars = carsAround({ lapFraction: 0.001 });
    expect(cars).toMatchObject([{ aheadM: expect.closeTo(10), rightM: null }]);
    expect(sideThreats(cars, 2)).toEqual({ left: 3, right: 0 });
  });
});

it("recognises a car from its texts", () => {
  expect(carModel("2024 Porsche 911 GT3 R", "PORSCHE", "en")).toBe("911 GT3 R");
  expect(carModel("2008 GT-R", "Nissan", "en")).toBe("2008 GT-R");
  expect([
    carShapeOf("GT3", "Dallara"),
    carShapeOf(" ", "Dallara IR18"),
    carShapeOf("Cup Series"),
  ]).toEqual(["gt", "formula", "stock"]);
});
