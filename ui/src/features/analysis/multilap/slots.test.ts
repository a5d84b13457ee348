import { expect, test } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { hasRepeat, readyToLoad, withSessionA } from "./slots";

const session = (id: string, carKey = "car:1") =>
  ({ id, gameId: "gt7", carKey, trackKey: "track:spa" }) as StoredSession;
const slot = (id: string, lapId: string | null, carKey?: string) => ({
  session: session(id, carKey),
  selection: lapId ? { sessionId: id, lapId } : null,
});

test("the same lap in two slots blocks loading, as does an empty slot", () => {
  const twice = [slot("s1", "l1"), slot("s1", "l1")];
  expect([hasRepeat(twice), readyToLoad(twice)]).toEqual([true, false]);
  expect(readyToLoad([slot("s1", "l1"), slot("s1", "l2")])).toBe(true);
  expect(readyToLoad([slot("s1", "l1"), null])).toBe(false);
  expect(readyToLoad([slot("s1", "l1"), slot("s2", null)])).toBe(false);
});

test("choosing for A a session of another car clears the slots of other cars", () => {
  const slots = [slot("s1", "l1"), slot("s2", "l2"), slot("s3", "l3", "car:2"), null];
  const chosen = withSessionA(slots, session("s4", "car:2"));
  expect(chosen.map((one) => one?.session.id ?? null)).toEqual(["s4", null, "s3", null]);
  expect(chosen[0]?.selection).toBeNull();
});
