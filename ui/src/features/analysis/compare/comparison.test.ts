import { expect, test } from "vitest";
import type { ComparisonSide, ZonePair } from "@/bridge/methods/laps";
import { comparisonContext } from "./context";
import { reasonsOf, zonesWon } from "./reasons";

function side(
  fields: { session?: object; summary?: object; fuel?: ComparisonSide["fuelAtFirstSample"] } = {},
) {
  return {
    session: {
      gameId: "gt7",
      carKey: "gt7:car:1",
      trackKey: "gt7:track:spa",
      sessionType: "race",
      source: "live",
      contextOrigin: "telemetry",
      ...fields.session,
    },
    summary: {
      valid: true,
      invalidReason: null,
      estimated: false,
      rewinds: 0,
      drift: false,
      offTrackEvents: 0,
      ...fields.summary,
    },
    fuelUnit: "L",
    fuelAtFirstSample: fields.fuel === undefined ? { value: 45.04, atMs: 100 } : fields.fuel,
  } as ComparisonSide;
}

const statusOf = (a: ComparisonSide, b: ComparisonSide, id: string) =>
  comparisonContext([a, b]).rows.find((row) => row.id === id);

test("the context has twelve rows; the four conditions never recorded stay unknown", () => {
  const context = comparisonContext([side(), side()]);
  expect(context.rows.map((row) => row.id)).toHaveLength(12);
  expect([context.differentCount, context.unknownCount]).toEqual([0, 5]);
});

test.each([
  // Both round to 45.0 when taken at the same moment; taken at different moments they say nothing.
  [{ value: 45.04, atMs: 100 }, { value: 44.96, atMs: 100 }, "same"],
  [{ value: 45.04, atMs: 100 }, { value: 44.96, atMs: 300 }, "unknown"],
  [{ value: 45.04, atMs: 100 }, { value: 44.9, atMs: 100 }, "different"],
  [{ value: -1, atMs: 100 }, { value: -1, atMs: 100 }, "unknown"],
  [null, { value: 40, atMs: 100 }, "unknown"],
])("fuel %o against %o is %s", (a, b, status) => {
  expect(statusOf(side({ fuel: a }), side({ fuel: b }), "fuel")?.status).toBe(status);
});

test.each([
  [
    [
      { key: "a", value: 1 },
      { key: "b", value: 2 },
    ],
    [{ key: "a", value: 1 }],
    "unknown",
    true,
    1,
  ],
  [[{ key: "a", value: 1 }], [{ key: "a", value: 2 }], "different", false, 1],
  [[{ key: "a", value: 1 }], [{ key: "a", value: 1 }], "same", false, 0],
  [
    [
      { key: "a", value: 1 },
      { key: "a", value: 1 },
    ],
    [{ key: "a", value: 1 }],
    "unknown",
    true,
    0,
  ],
])("setups %j and %j are %s (partial: %s)", (a, b, status, partial, differences) => {
  const context = comparisonContext([
    side({ summary: { setup: a } }),
    side({ summary: { setup: b } }),
  ]);
  expect(context.rows.find((row) => row.id === "setup")).toMatchObject({ status, partial });
  expect(context.setupDifferences).toHaveLength(differences);
});

test("identity and source count only their known values; cautions name each side", () => {
  const odd = side({
    session: { contextOrigin: "guessed", source: "demo" },
    summary: { rewinds: 2 },
  });
  expect(statusOf(odd, side(), "contextOrigin")?.status).toBe("unknown");
  expect(statusOf(odd, side(), "source")?.status).toBe("different");
  const late = side({ fuel: { value: 40, atMs: 1500 }, summary: { valid: false } });
  expect(comparisonContext([odd, late]).cautions).toEqual([
    { side: 0, kind: "rewind" },
    { side: 0, kind: "demo" },
    { side: 1, kind: "invalid" },
    { side: 1, kind: "lateFuel" },
  ]);
});

/** B's figures may be null where the native side sends numbers: the reasons must not trip on one. */
type LooseFigures = Partial<Record<keyof ZonePair["b"], number | null>>;

function zone(zoneNumber: number, deltaMs: number, b: LooseFigures = {}): ZonePair {
  const figures = {
    startM: 500,
    entryKmh: 200,
    minKmh: 80,
    peakBrake: 80,
    timeToPeakS: 0.5,
    coastS: 0.2,
    fullThrottleM: 600,
  };
  return {
    zone: zoneNumber,
    startM: zoneNumber * 100,
    a: figures,
    b: { ...figures, ...b } as ZonePair["b"],
    sectionMs: [5000, 5000 - deltaMs],
    deltaMs,
  };
}

test.each([
  [{ startM: 504 }, []],
  [{ startM: 505 }, [{ kind: "brakesLater", m: 5 }]],
  [
    { startM: 490, minKmh: 82 },
    [
      { kind: "brakesEarlier", m: 10 },
      { kind: "moreSpeed", kmh: 2 },
    ],
  ],
  [
    { peakBrake: 88, fullThrottleM: 592, coastS: 0.05 },
    [
      { kind: "harderBrake", a: 88, b: 80 },
      { kind: "soonerThrottle", m: 8 },
      { kind: "lessCoast", s: expect.closeTo(0.15) },
    ],
  ],
  [{ fullThrottleM: null }, []],
  // A figure the trace could not give is no reason either way.
  [{ startM: null, minKmh: null, coastS: null }, []],
])("B faster with %o gives %j", (b, reasons) => {
  expect(reasonsOf(zone(1, 120, b))).toEqual(reasons);
});

test("a 49 ms zone is not among those where time is won; six at most, in lap order", () => {
  const zones = [
    zone(1, 49),
    zone(2, -300),
    zone(3, 60),
    zone(4, 70),
    zone(5, 80),
    zone(6, 90),
    zone(7, 100),
    zone(8, -55),
  ];
  expect(zonesWon(zones).map((won) => won.zone)).toEqual([2, 3, 4, 5, 6, 7]);
});
