import { afterEach, describe, expect, test } from "vitest";
import { setCurrentGame } from "./currentGame";
import { formatChannelValue, formatRecordedGear, type FormatOptions } from "./format";
import { live } from "./live";
import { channelById, channelIndex } from "./registry";
import type { Units } from "./units";
import { carDisplayName, NO_VALUE, rewordForGame, trackDisplayName } from "./wording";

const METRIC: Units = { speed: "kmh", temperature: "c", pressure: "psi" };

function shown(id: string, value: number, options?: FormatOptions, units = METRIC): string {
  const { text, unit } = formatChannelValue(channelById(id), value, units, options);
  return unit ? `${text} [${unit}]` : text;
}

afterEach(() => setCurrentGame("gt7"));

describe("formatChannelValue", () => {
  test.each<[string, number, string, FormatOptions?]>([
    ["timing.lastLap", 101_874.9, "1:41.874"],
    ["timing.lastLap", -5, "—", { prefix: "<" }],
    ["delta.live", -117, "−0.117 [s]"],
    ["delta.live", 0, "±0.000 [s]"],
    ["delta.live", 1260, "+1.3 [s]", { decimals: 1 }],
    ["session.dayProgression", 26 * 3_600_000 + 300_000, "02:05"],
    ["replay.position", 12_340, "12.3 s"],
    ["replay.duration", 247_000, "4:07"],
    ["vehicle.speed", 58.3, "210 [km/h]"],
    ["vehicle.speed", 58.3, "130 [mph]", { unit: "mph" }],
    ["vehicle.speed", NaN, "— [km/h]"],
    ["vehicle.speed", 1, "~3.600000!", { decimals: 9, prefix: "~", suffix: "!", hideUnit: true }],
    ["suspension.fl.height", 0.078, "78 [mm]"],
    ["suspension.fl.height", 0.078, "0.08 [m]", { unit: "m", decimals: 2 }],
    ["timing.lapProgress", 0.46, "46 [%]"],
    ["steering.wheelRotation", Math.PI, "180.0 [°]"],
    ["motion.gLateral", -0.001, "0.00 [G]"],
    ["surface.fl", 2, "ZEBRA", { language: "pt-BR" }],
    ["session.state", 3, "ON TRACK"],
    ["session.state", 42, "42"],
    ["flags.paused", 0.5, "ON"],
    ["no.such.channel", 1, "—"],
  ])("%s at %d reads %s", (id, value, expected, options) => {
    expect(shown(id, value, options)).toBe(expected);
  });

  test("follows the user's units, and the fuel unit of the game", () => {
    const units: Units = { speed: "mph", temperature: "f", pressure: "bar" };
    expect(shown("vehicle.speed", 58.3, {}, units)).toBe("130 [mph]");
    expect(shown("tyres.fl.temperature", 80, {}, units)).toBe("176 [°F]");
    expect(shown("tyres.fl.pressure", 185, {}, units)).toBe("1.85 [bar]");
    setCurrentGame("f1");
    expect(shown("fuel.level", 41.6)).toBe("41.6 [kg]");
  });

  test("gear 0 is reverse only while in gear", () => {
    live.values[channelIndex("flags.inGear")] = 1;
    expect(shown("transmission.gear", 0)).toBe("R");
    live.values[channelIndex("flags.inGear")] = 0;
    expect(shown("transmission.gear", 0)).toBe("N");
  });
});

test.each([
  [-1, "R"],
  [0, "N"],
  [-0.2, "N"],
  [3, "3"],
  [2.6, "3"],
])("a lap's recorded gear %d reads %s", (gear, text) => {
  expect(formatRecordedGear(gear)).toBe(text);
});

test("another game's descriptions lose what only holds for GT7", () => {
  const text = "Lap time (Packet C only). GT7 often sends -1 here. Measured in Packet B+ by GT7.";
  expect(rewordForGame(text)).toBe(text);
  setCurrentGame("f1");
  expect(rewordForGame(text)).toBe("Lap time. Measured by F1 25.");
  expect(rewordForGame("GT7 sends it.")).toBe("F1 25 sends it.");
});

test("an unknown car keeps its number", () => {
  expect(carDisplayName("Unknown Car — ID 3383", "pt-BR")).toBe("Carro não identificado (ID 3383)");
});

test.each([
  ["en", "Unknown track", "Unknown car"],
  ["pt-BR", "Pista não identificada", "Carro não identificado"],
])("what the game leaves unnamed reads in %s", (language, track, car) => {
  expect(trackDisplayName("Unknown Track", language)).toBe(track);
  expect(trackDisplayName("Unknown Track (?)", language)).toBe(`${track} (?)`);
  expect(trackDisplayName("Spa (?)", language)).toBe("Spa (?)");
  expect(carDisplayName("Unknown Car", language)).toBe(car);
  expect(trackDisplayName("Spa", language)).toBe("Spa");
  expect(carDisplayName(null, language)).toBe(NO_VALUE);
});
