import { expect, test } from "vitest";
import { gameById, GAMES } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import { availabilityMark, ChangeClock, listChannels } from "./channelRows";

test("each game lists its own channels", () => {
  expect(GAMES.map((game) => listChannels(game, "").length)).toEqual([
    192, 146, 87, 82, 90, 122, 121, 112, 153, 129,
  ]);
});

const crosses = (id: string) =>
  listChannels(gameById(id), "").filter(
    (channel) => availabilityMark(channel, gameById(id)) === "✕",
  ).length;

test("packet A crosses out the 21 channels of the richer packets, in GT7 only", () => {
  live.applyFrame({ seq: 1, t: 0, cap: 1, source: 1, v: [] });
  expect([crosses("gt7"), crosses("f1")]).toEqual([21, 0]);
});

test("before the first packet every GT7 channel but the system's is crossed out", () => {
  live.cap = 0;
  const sent = listChannels(gameById("gt7"), "").filter(
    ({ provenance }) => provenance !== "SYSTEM",
  );
  expect(crosses("gt7")).toBe(sent.length);
  expect(sent.length).toBeLessThan(listChannels(gameById("gt7"), "").length);
  expect(crosses("f1")).toBe(0);
});

test("a channel's age runs from its last change", () => {
  const speed = channelById("vehicle.speed")!;
  const clock = new ChangeClock();
  expect(clock.ageText(speed, 0)).toBe("—");
  live.values[speed.index] = 50;
  expect([1000, 13_000, 13_340].map((now) => clock.ageText(speed, now))).toEqual([
    "0s",
    "12s",
    "12.3s",
  ]);
});
