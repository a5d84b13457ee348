// @vitest-environment jsdom
import { describe, expect, it, onTestFinished, vi } from "vitest";
import { setSettings } from "@/settings/store";
import { setCurrentGame } from "@/telemetry/currentGame";
import { live } from "@/telemetry/live";
import { PLACEHOLDER_VALUES } from "@/telemetry/placeholders";
import { CHANNELS } from "@/telemetry/registry";
import type { LapSummary, SessionSnapshot } from "@/telemetry/records";
import type { WidgetConfig } from "../document/types";
import { draw, elapse, recordCanvases, seenOverTime, settle, widget } from "../testing/drawing";
import { receive, standing } from "../testing/telemetry";
import { WIDGET_TYPES } from "./registry";
import { PROPERTY_SHEETS } from "./sheets";

it.each<[string, Record<string, number>, string]>([
  ["gear.large", { "transmission.gear": 0, "transmission.suggestedGear": 0 }, "N"],
  ["gear.large", { "transmission.gear": 4, "transmission.suggestedGear": 2 }, "4▸ 2"],
  ["timing.lapCounter", { "timing.lapCount": -1, "timing.totalLaps": 0 }, "0"],
  ["timing.lapCounter", { "timing.lapCount": 7, "timing.totalLaps": 20 }, "7/20"],
  ["race.position", { "race.position": 0 }, "—"],
  ["session.flag", { "session.flag": 6 }, "FINISH"],
  ["session.flag", { "session.flag": 42 }, "—"],
  ["delta.trend", { "delta.trend": -40 }, "−0.04"],
  ["surface.offTrack", { "alerts.offTrackSurface": 0 }, "ON TRACK"],
  ["surface.four", { "surface.fl": 2, "surface.fr": 1 }, "KERBTARMAC——"],
  ["tyres.slip4", { "tyres.fl.slip": -0.123 }, "-12.3%———"],
])("%s shows %j as %s", (type, values, text) => {
  receive(values);
  expect(
    draw([widget(type)])
      .texts(".w-value")
      .join(""),
  ).toBe(text);
});

it.each<[string, Record<string, number>, string]>([
  ["delta.trend", { "delta.trend": -40 }, "−0,04"],
  ["fuel.liters", { "fuel.level": 31.84 }, "31,8"],
  ["timing.lastLap", { "timing.lastLap": 101_874 }, "1:41.874"],
])("in Portuguese %s shows %j as %s, a lap time keeping its point", (type, values, text) => {
  receive(values);
  expect(
    draw([widget(type)], { language: "pt-BR" })
      .texts(".w-value")
      .join(""),
  ).toBe(text);
});

it("makes the RPM's number format on its first reading, not as the dashboard first renders", () => {
  let made = 0;
  class Counted extends Intl.NumberFormat {
    constructor(...args: ConstructorParameters<typeof Intl.NumberFormat>) {
      super(...args);
      made += 1;
    }
  }
  vi.stubGlobal("Intl", Object.assign(Object.create(Intl), { NumberFormat: Counted }));
  receive({});
  const rpm = widget("rpm.bar", { config: { showValue: true } });
  expect(draw([rpm], { language: "pt-BR" }).texts(".w-value")).toEqual(["—"]);
  expect(made).toBe(0);
  receive({ "engine.rpm": 6840 });
  expect(draw([rpm], { language: "pt-BR" }).texts(".w-value")).toEqual(["6.840"]);
  expect(draw([rpm, rpm], { language: "pt-BR" }).texts(".w-value")).toEqual(["6.840", "6.840"]);
  expect(made).toBe(1);
});

it("shows a missing gear as a dash no larger than a label, not as a solid bar", () => {
  receive({});
  const digit = () => draw([widget("gear.large")]).all(".w-gear-digit .w-value")[0];
  expect(digit()?.hasAttribute("data-empty")).toBe(true);
  receive({ "transmission.gear": 3 });
  expect(digit()?.hasAttribute("data-empty")).toBe(false);
});

it.each<[string, WidgetConfig, Record<string, number>, [left: number, width: number]]>([
  ["generic.bar", { segments: 4 }, { "inputs.throttle": 60 }, [0, 50]],
  ["delta.bar", {}, { "delta.live": -4000 }, [0, 50]],
  ["delta.bar", {}, { "delta.live": 750 }, [50, 25]],
  ["rpm.bar", {}, { "engine.rpm": 4240, "engine.alertRpmMax": 8000 }, [0, 50]],
  ["rpm.bar", {}, { "engine.rpm": 4500, "engine.alertRpmMax": 0 }, [0, 50]],
])("%s with %j fills for %j", (type, config, values, expected) => {
  receive(values);
  const { style } = draw([widget(type, { config })]).all(".w-fill")[0]!;
  expect([parseFloat(style.left), parseFloat(style.width)]).toEqual(expected);
});

it.each([
  [6879, [0]],
  [6880, [1]],
  [7400, [7]],
  [8000, [0, 15]],
])("at %i rpm lights %j shift lights", (rpm, counts) => {
  receive({ "engine.rpm": rpm, "engine.alertRpmMin": 7000, "engine.alertRpmMax": 8000 });
  const { all } = draw([widget("shift.lights")]);
  expect(seenOverTime(() => all(".w-lamp").filter(({ style }) => style.boxShadow).length)).toEqual(
    new Set(counts),
  );
});

it("cuts off a tyre temperature where AMS2 does", () => {
  receive({ "tyres.fl.temperature": 85.7 });
  live.setMeta({ "tyres.temperatureSource": "ams2SharedTread" });
  const shown = draw([widget("tyres.temps4"), widget("tyres.bars")]).texts(".w-value");
  expect(shown.filter((text) => text !== "—")).toEqual(["85°", "85°"]);
});

it("advises a cold pressure after 45 s of driving, and starts again after a long stop", () => {
  const { texts } = draw([widget("tyres.pressureTarget", { behavior: { refreshHz: 1 } })]);
  const noteAfter = (seconds: number, speed: number) => {
    for (let second = 0; second < seconds; second++) {
      receive({ "vehicle.speed": speed, "tyres.fl.pressure": 25 * 6.894757 });
      elapse(1000);
    }
    return texts(".w-value")[1];
  };
  expect([noteAfter(43, 50), noteAfter(5, 50), noteAfter(18, 0), noteAfter(5, 0)]).toEqual([
    "measuring…",
    "+1.5 psi",
    "+1.5 psi",
    "measuring…",
  ]);
});

it("lists the newest lap first, and measures from the best valid one", () => {
  const lap = (number: number, timeMs: number, valid: boolean) =>
    ({ lapId: `${number}`, number, timeMs, valid, fuelUsed: 2, maxSpeed: 50 }) as LapSummary;
  live.setSession({
    laps: [lap(1, 91_000, true), lap(2, 89_500, false), lap(3, 90_000, true)],
  } as SessionSnapshot);
  const { texts } = draw([widget("timing.lapTable")]);
  expect(texts("td:nth-child(3)")).toEqual(["—", "−0.500", "+1.000"]);
  expect(texts("tr.best td")).toEqual(["3", "1:30.000", "—", "2.00", "180"]);
});

it.each([
  ["en", [], ["FUEL PER LAP", "A bar for each lap, from the first one driven"]],
  ["pt-BR", [], ["CONSUMO POR VOLTA", "Uma barra por volta, a partir da primeira"]],
  ["en", [{ number: 1, fuelUsed: 2.4, valid: true }], ["FUEL PER LAP"]],
])("the fuel history in %s with laps %j is labelled, and says what it waits for", (...args) => {
  const [language, laps, texts] = args;
  setSettings({ language });
  onTestFinished(() => setSettings({ language: "en" }));
  live.setSession({ laps } as unknown as SessionSnapshot);
  const drawn = draw([widget("fuel.history")], { language });
  expect(drawn.texts(".w-label, .w-note")).toEqual(texts);
  expect(drawn.all("canvas")).toHaveLength(laps.length);
});

describe("every type", () => {
  const builtIn = WIDGET_TYPES.filter(({ type }) => !type.startsWith("ch:"));

  it.each([
    ["absent", undefined],
    ["huge", 1e9],
    ["of the wrong kind", [{}]],
  ])(
    "draws with options that are %s",
    async (_, stored) => {
      const nodes = builtIn.map(({ type, renderer }) => {
        const config = Object.fromEntries(
          PROPERTY_SHEETS[renderer].fields.map(({ key }) => [key, stored]),
        );
        return widget(type, { config });
      });
      // The smallest canvas that is drawn on at all.
      const drawn = recordCanvases({ width: 2, height: 2 });
      const { all, texts } = draw(nodes);
      await settle();
      elapse(100);
      expect(all(".widget-fault")).toEqual([]);
      expect(texts(".screen-widgets")[0]).not.toMatch(/NaN|undefined|object/);
      expect(drawn().join(";")).not.toMatch(/fillText\([^)]*(NaN|undefined|Infinity)/);
    },
    30_000,
  );

  const sampleField = () => {
    receive(Object.fromEntries(CHANNELS.map(({ id }, slot) => [id, PLACEHOLDER_VALUES[slot]!])));
    live.setStandings(
      Array.from({ length: 24 }, (_, index) =>
        standing(index + 1, { player: index === 14, gapMs: index * 1234, lapFraction: 0.5 }),
      ),
    );
  };

  it.each([
    ["nothing received yet", "gt7", () => receive({}, 0)],
    ["every channel at its sample value, in a field of 24", "gt7", sampleField],
    ["every channel at its sample value, in a field of 24", "f1", sampleField],
  ])(
    "draws every one, generated ones too, with %s, for %s",
    async (_, game, feed) => {
      setCurrentGame(game);
      onTestFinished(() => setCurrentGame("gt7"));
      const problems = vi.spyOn(console, "error");
      feed();
      const nodes = WIDGET_TYPES.filter(({ hidden }) => !hidden).map(({ type }) => widget(type));
      const { all, texts } = draw(nodes);
      await settle();
      elapse(300);
      expect(all(".widget")).toHaveLength(158 + 189);
      expect(all(".widget-fault")).toEqual([]);
      expect(texts(".screen-widgets")[0]).not.toMatch(/NaN|undefined|Infinity|object|Unknown/);
      expect(problems).not.toHaveBeenCalled();
    },
    30_000,
  );

  it("paints every canvas, the live ones anew as the data moves, never with a broken number", async () => {
    const drawn = recordCanvases();
    const problems = vi.spyOn(console, "error");
    const feed = (scale: number) =>
      receive(
        Object.fromEntries(
          CHANNELS.map(({ id }, slot) => [id, (PLACEHOLDER_VALUES[slot] ?? 0) * scale]),
        ),
      );
    feed(1);
    const nodes = WIDGET_TYPES.filter(({ hidden }) => !hidden).map(({ type }) => widget(type));
    const { all } = draw(nodes);
    await settle();
    elapse(300);
    const first = drawn();
    for (let step = 1; step <= 10; step++) {
      feed(1 - step / 20);
      elapse(100);
    }
    const later = drawn();
    const canvasTypes = all("canvas").map(
      (canvas) => canvas.closest<HTMLElement>("[data-type]")!.dataset.type,
    );
    const changed = new Set(canvasTypes.filter((_, index) => later[index] !== first[index]));
    const charts = builtIn.filter(({ category }) => category === "Charts").map(({ type }) => type);

    expect(first.filter((picture) => !picture.startsWith("clearRect("))).toEqual([]);
    expect([...changed]).toEqual(
      expect.arrayContaining(["motion.gg", "generic.sparkline", "generic.graph", ...charts]),
    );
    expect([...first, ...later].join(";")).not.toMatch(/fillText\([^)]*(NaN|undefined|Infinity)/);
    expect(all(".widget-fault")).toEqual([]);
    expect(problems).not.toHaveBeenCalled();
  }, 30_000);
});
