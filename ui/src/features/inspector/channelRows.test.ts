import { expect, test } from "vitest";
import { gameById, GAMES } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import type { Units } from "@/telemetry/units";
import { availabilityMark, ChangeClock, listChannels, valueText } from "./channelRows";

const UNITS: Units = { speed: "kmh", temperature: "c", pressure: "psi" };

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

test.each([
  ["session.trackName", "Unknown Track", "en", "Unknown track"],
  ["session.trackName", "Unknown Track", "pt-BR", "Pista não identificada"],
  ["session.trackName", "Suzuka Circuit (?)", "pt-BR", "Suzuka Circuit (?)"],
  ["vehicle.carName", "Unknown Car — ID 3456", "pt-BR", "Carro não identificado (ID 3456)"],
  ["vehicle.carName", "", "pt-BR", "—"],
  ["tyres.compound", "", "en", "—"],
])("the text channel %s reading %j shows in %s as %j", (id, text, language, shown) => {
  live.setMeta({ [id]: text });
  expect(valueText(channelById(id)!, UNITS, language)).toBe(shown);
});
