import { expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { sessionsWithLaps } from "./storedSessions";

const session = (id: string, laps = 0) => ({ id, laps }) as StoredSession;
const idle = (count: number, from = 0) =>
  Array.from({ length: count }, (_, n) => session(`idle${from + n}`));

it("reads no further back than the newest 1,000 sessions, with the same filters on every page", async () => {
  const history = [...idle(1500), session("too old", 3)];
  const native = fakeNativeSide({
    query_sessions: ({ offset, limit }) => ({
      items: history.slice(offset, offset + limit),
      total: history.length,
    }),
  });
  const filters = { trackKey: "gt7:spa" };
  expect(await sessionsWithLaps(filters)).toEqual([]);
  const pages: [number, number][] = [
    [0, 50],
    ...Array.from({ length: 9 }, (_, n): [number, number] => [50 + n * 100, 100]),
    [950, 50],
  ];
  expect(native.sent("query_sessions")).toEqual(
    pages.map(([offset, limit]) => ({ filters, offset, limit, sort: "newest" })),
  );
});

it("keeps what it found when a later page cannot be read, each session once", async () => {
  // "a" moves down a row between the two pages, as when a session is stored meanwhile.
  const pages = [
    [...idle(49), session("a", 2)],
    [session("a", 2), session("b", 1), ...idle(98, 49)],
  ];
  fakeNativeSide({
    query_sessions: () => {
      const items = pages.shift();
      if (!items) {
        throw new Error("the store is busy");
      }
      return { items, total: 2000 };
    },
  });
  expect((await sessionsWithLaps()).map(({ id }) => id)).toEqual(["a", "b"]);
  fakeNativeSide({
    query_sessions: () => {
      throw new Error("the store is busy");
    },
  });
  expect(await sessionsWithLaps()).toEqual([]);
});
