import { expect, test } from "vitest";
import { keepUnchanged } from "./keepUnchanged";
import { LiveTelemetryStore } from "./live";
import type { SessionSnapshot } from "./records";

const parsed = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;

const point = (x: number) => ({ x, z: -x, speed: 40, throttle: 255, brake: 0, gear: 4, t: x });
const lap = (number: number) => ({ number, timeMs: 90_000 + number, sectorTimes: [1, null, 3] });
const session = (version: number, laps: number) =>
  ({
    version,
    laps: Array.from({ length: laps }, (_, index) => lap(index + 1)),
    referenceTrace: [point(1), point(2), point(3)],
    track: {
      id: "spa",
      points: [
        [0, 0],
        [1, 2],
      ],
      lengthM: 7004,
      sectors: [0.3, 0.7],
    },
  }) as unknown as SessionSnapshot;

test("a session sent again keeps what it already held, and reads as the one sent", () => {
  const store = new LiveTelemetryStore();
  store.setSession(parsed(session(1, 2)));
  const held = store.session!;
  const sent = session(2, 3);
  store.setSession(parsed(sent));
  const now = store.session!;
  expect(now).toEqual(sent);
  expect(now).not.toBe(held);
  expect([now.referenceTrace, now.track, now.laps[0], now.laps[1]]).toEqual([
    held.referenceTrace,
    held.track,
    held.laps[0],
    held.laps[1],
  ]);
  expect(now.referenceTrace).toBe(held.referenceTrace);
  expect(now.track).toBe(held.track);
  expect(now.laps).not.toBe(held.laps);
  expect(now.laps.slice(0, 2).every((kept, index) => kept === held.laps[index])).toBe(true);
});

test("only the way to a change is new", () => {
  const previous = { a: { b: [1, 2, { c: 3 }], d: [4] }, e: "x" };
  const next = keepUnchanged(previous, parsed({ a: { b: [1, 2, { c: 4 }], d: [4] }, e: "x" }));
  expect(next).toEqual({ a: { b: [1, 2, { c: 4 }], d: [4] }, e: "x" });
  expect([next === previous, next.a === previous.a, next.a.b === previous.a.b]).toEqual([
    false,
    false,
    false,
  ]);
  expect(next.a.d).toBe(previous.a.d);
  expect(keepUnchanged(previous, parsed(previous))).toBe(previous);
});

test.each([
  ["a member added", { a: [1] }, { a: [1], b: null }],
  ["a member gone", { a: [1], b: null }, { a: [1] }],
  ["a member renamed", { a: [1], b: null }, { a: [1], c: null }],
  ["an array grown", [[1], 2], [[1], 2, 3]],
  ["an array shortened", [[1], 2, 3], [[1], 2]],
  ["an array for an object", { a: { 0: 1 } }, { a: [1] }],
  ["an object for an array", { a: [1] }, { a: { 0: 1 } }],
  ["null for an object", { a: { b: 1 } }, { a: null }],
  ["a number for text", { a: "1" }, { a: 1 }],
])("%s is a change", (_, previous, sent) => {
  const next = keepUnchanged(previous, parsed(sent));
  expect(next).not.toBe(previous);
  expect(next).toStrictEqual(parsed(sent));
});
