// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { Profiler } from "react";
import { describe, expect, it, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { defaultDocument } from "../document/templates";
import type { Condition, RuleActions, WidgetRule } from "../document/types";
import { node } from "../testing/documents";
import { draw, elapse, screenOf, seenOverTime, settle, widget } from "../testing/drawing";
import { METRIC, receive } from "../testing/telemetry";
import { PROPERTY_SHEETS } from "../widgets/sheets";
import { live } from "@/telemetry/live";
import { channelReader } from "./channels";
import { actionsOf, holds } from "./conditions";
import { layersOf } from "./layers";
import { useTick } from "./tick";

function rule(condition: Partial<Condition>, actions: RuleActions = {}): WidgetRule {
  return {
    id: "",
    enabled: true,
    channel: "vehicle.speed",
    op: ">",
    value: 0,
    value2: 0,
    ...condition,
    actions,
  };
}

it.each<[string, Partial<Condition>, boolean]>([
  ["speed in km/h", { op: ">=", value: 180 }, true],
  ["a range given backwards", { op: "between", value: 180, value2: 100 }, true],
  [
    "a delta in seconds, without its sign",
    { channel: "delta.live", abs: true, op: "==", value: 0.5 },
    true,
  ],
  ["a lap time in milliseconds", { channel: "timing.lastLap", value: 89_999 }, true],
  ["against another channel", { channel: "engine.rpm", valueChannel: "engine.alertRpmMin" }, true],
  ["against an unknown channel", { op: "!=", valueChannel: "nonsense" }, false],
  ["a missing value", { channel: "flags.paused", op: "false" }, false],
])("tests %s", (_, condition, expected) => {
  receive({
    "vehicle.speed": 50,
    "delta.live": -500,
    "timing.lastLap": 90_000,
    "engine.rpm": 7001,
    "engine.alertRpmMin": 7000,
  });
  expect(holds(rule(condition), METRIC)).toBe(expected);
});

describe("a widget's rules", () => {
  const red = rule({ value: 0 }, { textColor: "red", opacity: 0.5 });
  const blue = rule({ value: 100 }, { textColor: "blue", flash: true });
  const shown = rule({ value: 300 }, { show: true });
  const off = { ...blue, enabled: false };

  it.each<[string, WidgetRule[], RuleActions]>([
    ["one that holds", [red], { textColor: "red", opacity: 0.5 }],
    ["a later one over an earlier", [red, blue], { textColor: "blue", opacity: 0.5, flash: true }],
    ["one that is switched off", [red, off], { textColor: "red", opacity: 0.5 }],
    ["a show rule that does not hold", [shown], { hide: true }],
    ["one beside a show rule", [red, shown], { textColor: "red", opacity: 0.5, hide: true }],
  ])("at 144 km/h, merge %s", (_, rules, expected) => {
    receive({ "vehicle.speed": 40 });
    expect(actionsOf(rules, METRIC)).toEqual(expected);
    expect(actionsOf(rules, METRIC)).toEqual(expected);
    // What is merged is the rules' own: they stay as they were written.
    expect([red.actions, blue.actions]).toEqual([
      { textColor: "red", opacity: 0.5 },
      { textColor: "blue", flash: true },
    ]);
  });
});

it("smooths towards each new value, and starts again after a missing one", () => {
  const read = channelReader("vehicle.speed", "high");
  const readings = [10, 20, NaN, 50].map((speed) => (receive({ "vehicle.speed": speed }), read()));
  expect(readings).toEqual([10, 11, NaN, 50]);
});

it("stacks a group as a whole, and hands down its opacity and hiding", () => {
  const layers = layersOf([
    node("member", { parentId: "group", zIndex: 9 }),
    node("group", { type: "group", zIndex: 1, hidden: true, style: { opacity: 0.5 } }),
    node("above", { zIndex: 2 }),
  ]);
  expect(layers).toMatchObject([
    { stacking: 1, hidden: true, groupOpacity: 0.5 },
    { stacking: 2, hidden: false, groupOpacity: 1 },
  ]);
});

describe("a widget's frame", () => {
  it("turns the fuel laps amber, then red and flashing", () => {
    const { style } = draw([widget("fuel.lapsRemaining")]).all(".widget")[0]!;
    const looksAt = (laps: number) => {
      receive({ "fuel.lapsRemaining": laps });
      elapse(50);
      return seenOverTime(() => `${style.getPropertyValue("--rule-text")}/${style.opacity}`);
    };
    expect(looksAt(1.5)).toEqual(new Set(["#ffb020/"]));
    expect(looksAt(0.5)).toEqual(new Set(["#ff453a/", "#ff453a/0.2"]));
    expect(looksAt(30)).toEqual(new Set(["/"]));
  });

  it.each([false, true])(
    "hides for an unmet show rule or a missing packet, but not in the editor (%s)",
    (editor) => {
      receive({ "vehicle.speed": 0 }, 1);
      const nodes = [
        widget("speed.number", { rules: [rule({}, { show: true })] }),
        widget("steering.fl", { behavior: { unavailable: "hide" } }),
      ];
      const { all } = draw(nodes, { editor });
      expect(all("[data-hidden]")).toHaveLength(editor ? 0 : 2);
      expect(all("[data-unavailable] .widget-requires")).toHaveLength(editor ? 1 : 0);
      receive({ "vehicle.speed": 1 });
      elapse(300);
      expect(all("[data-hidden], [data-unavailable]")).toEqual([]);
    },
  );

  it("keeps an unknown or failing widget from the others", () => {
    const native = fakeNativeSide();
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(PROPERTY_SHEETS.gear, "Renderer").mockImplementation(() => {
      throw new Error("broken");
    });
    receive({ "vehicle.speed": 50 });
    const { texts } = draw([
      node("n1", { type: "speedometer" }),
      widget("gear.large"),
      widget("speed.number"),
    ]);
    expect(texts(".widget-slot")).toEqual([
      "Unknown widget (speedometer)",
      "This widget could not be drawn",
      "Speed180km/h",
    ]);
    expect(native.sent("log")).toContainEqual({
      level: "warn",
      message: 'layout: unknown widget type "speedometer" (node n1) shown as placeholder',
    });
  });

  it("puts a widget whose frame fails, or whose drawing fails later, out of the screen alone", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(PROPERTY_SHEETS.led, "channelKeys", "get").mockImplementation(() => {
      throw new Error("broken frame");
    });
    vi.spyOn(PROPERTY_SHEETS.number, "Renderer").mockImplementation(function FailsAtSpeed() {
      useTick(() => {
        if (live.readId("vehicle.speed") > 100) {
          throw new Error("broken drawing");
        }
      });
      return "drawn";
    });
    receive({ "vehicle.speed": 50 });
    const { texts } = draw([widget("rev.limiter"), widget("speed.number"), widget("gear.large")]);
    expect(texts(".widget-slot")).toEqual(["This widget could not be drawn", "drawn", "—"]);
    receive({ "vehicle.speed": 150, "transmission.gear": 3 });
    elapse(50);
    expect(texts(".widget-slot")).toEqual([
      "This widget could not be drawn",
      "This widget could not be drawn",
      "3",
    ]);
  });

  it("follows an edit of its node from then on", () => {
    const speed = widget("speed.number");
    const { texts, rerender } = draw([speed]);
    rerender(screenOf([{ ...speed, value: { unit: "ms", hideLabel: true } }]));
    receive({ "vehicle.speed": 50 });
    elapse(20);
    expect(texts(".widget")).toEqual(["50.0m/s"]);
  });
});

it("shows new frames without a single React commit", async () => {
  const committed = vi.fn();
  const nodes = defaultDocument("en", "gt7").screens.flatMap((screen) => screen.nodes);
  const { container } = render(
    <Profiler id="screen" onRender={committed}>
      {screenOf(nodes)}
    </Profiler>,
  );
  await settle();
  committed.mockClear();
  for (let rpm = 7000; rpm <= 7030; rpm++) {
    receive({ "engine.rpm": rpm, "fuel.lapsRemaining": 0.5 });
    elapse(17);
  }
  expect(container.textContent).toContain("7,030");
  expect(committed).not.toHaveBeenCalled();
});
