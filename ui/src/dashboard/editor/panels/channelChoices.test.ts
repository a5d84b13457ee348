import { describe, expect, it } from "vitest";
import { CHANNELS, channelById } from "@/telemetry/registry";
import {
  categoryHeading,
  channelChoices,
  packetMark,
  provenanceLetter,
  type ChoiceFilter,
} from "./channelChoices";
import { inCelsius } from "./DataSection";

const gt7: ChoiceFilter = { game: "gt7", current: "", showSingleSource: false, query: "" };
const ids = (filter: Partial<ChoiceFilter>) =>
  channelChoices({ ...gt7, ...filter }).map(({ id }) => id);

describe("the channels a picker offers", () => {
  it("keeps to what the game sends, of the allowed kinds, in catalogue order", () => {
    const f1 = ids({ game: "f1" });
    expect(f1).toContain("race.gapAhead");
    expect(ids({})).not.toContain("race.gapAhead");
    const bools = ids({ kinds: ["bool"] });
    expect(bools.length).toBeGreaterThan(0);
    expect(bools.every((id) => channelById(id)?.kind === "bool")).toBe(true);
    const indexes = ids({}).map((id) => channelById(id)!.index);
    expect(indexes).toEqual([...indexes].sort((a, b) => a - b));
  });

  it("offers single-source channels only when asked to, and always the current one", () => {
    expect(ids({})).not.toContain("motion.pitch");
    expect(ids({ showSingleSource: true })).toContain("motion.pitch");
    expect(ids({ current: "motion.pitch" })).toContain("motion.pitch");
    expect(ids({ game: "f1", current: "motion.pitch", kinds: ["bool"] })).toContain("motion.pitch");
  });

  it.each([
    ["id", "vehicle.spe"],
    ["English label", "SPEED"],
    ["Portuguese label", "velocidade"],
    ["category", "speed"],
  ])("finds a channel by its %s", (_, query) => {
    expect(ids({ query })).toContain("vehicle.speed");
    expect(ids({ query: `${query}zz` })).not.toContain("vehicle.speed");
  });

  it("marks where the data comes from and the packet it needs", () => {
    const wheel = channelById("steering.wheelRotation")!;
    expect(packetMark(wheel, "gt7")).toBe("B+");
    expect(packetMark(wheel, "f1")).toBeNull();
    expect(packetMark(channelById("vehicle.speed")!, "gt7")).toBeNull();
    expect(provenanceLetter(channelById("vehicle.speed")!, "gt7")).toBe("D");
    expect(provenanceLetter(channelById("connection.packetRate")!, "gt7")).toBe("S");
  });
});

describe("the headings between runs of channels", () => {
  /** Words that Portuguese writes as English does. */
  const SAME_IN_BOTH = ["RPM", "Delta"];

  it("speak Portuguese for every category of the catalogue", () => {
    const untranslated = [...new Set(CHANNELS.map(({ category }) => category))].filter(
      (category) =>
        !SAME_IN_BOTH.includes(category) && categoryHeading(category, "pt-BR") === category,
    );
    expect(untranslated).toEqual([]);
    expect(categoryHeading("Car setup", "pt-BR")).toBe("Ajustes do carro");
    expect(categoryHeading("Car setup", "en")).toBe("Car setup");
  });
});

describe("temperature scales in degrees Celsius", () => {
  const config = (values: Record<string, unknown>) => (key: string) => values[key];
  it.each([
    ["tyreBars", "min", {}, true],
    ["tyreBars", "colors", {}, false],
    ["fourCorner", "low", { mode: "temperature" }, true],
    ["fourCorner", "high", { mode: "brakeTemp" }, true],
    ["fourCorner", "low", { mode: "pressure" }, false],
    ["fourCorner", "low", { mode: "custom", channels: ["vehicle.speed", "engine.oilTemp"] }, true],
    ["fourCorner", "low", { mode: "custom", channels: ["vehicle.speed"] }, false],
    ["number", "min", {}, false],
  ] as const)("%s %s with %j: %s", (renderer, key, values, expected) => {
    expect(inCelsius(renderer, key, config(values))).toBe(expected);
  });
});
