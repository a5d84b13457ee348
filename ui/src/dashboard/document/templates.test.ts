import { expect, it } from "vitest";
import { channelById } from "@/telemetry/registry";
import { defaultAlerts } from "../alerts/defaults";
import { documentOf } from "../testing/documents";
import { primaryChannel, WIDGET_TYPES } from "../widgets/registry";
import { defaultDocument, fillOverlayScreens } from "./templates";

it("starts GT7 with six full screens and all the alerts", () => {
  const { screens, alerts } = defaultDocument("en", "gt7");
  expect(screens.map(({ nodes }) => nodes.length)).toEqual([18, 15, 14, 15, 12, 7]);
  expect(alerts.map(({ enabled }) => enabled)).toEqual([
    true,
    true,
    true,
    true,
    false,
    false,
    false,
  ]);
});

it.each([
  ["f1", 23, ["LOW FUEL", "FUEL DEFICIT", "F1 25 CONNECTION LOST", "OFF TRACK"]],
  ["forza", 21, ["LOW FUEL", "FORZA CONNECTION LOST"]],
])("leaves out what %s does not send", (game, raceWidgets, messages) => {
  const { screens, alerts } = defaultDocument("en", game);
  expect(screens[0]!.nodes).toHaveLength(raceWidgets);
  expect(alerts.map(({ message }) => message)).toEqual(messages);
});

it.each([
  ["fh", ["Low fuel", "Connection lost"]],
  ["ac", ["Connection lost", "Excessive slip", "Wheel lock"]],
  ["acc", ["Low fuel", "Fuel deficit", "Connection lost"]],
  ["acevo", ["Low fuel", "Fuel deficit", "Connection lost"]],
  ["ams2", ["Low fuel", "Fuel deficit", "Connection lost"]],
  ["lmu", ["Low fuel", "Fuel deficit", "Connection lost", "Excessive slip", "Wheel lock"]],
  ["iracing", ["Low fuel", "Fuel deficit", "Connection lost", "Rev limit"]],
])("gives %s only the alerts it can feed", (game, names) => {
  expect(defaultAlerts("en", game).map(({ name }) => name)).toEqual(names);
});

it("adds the overlay screens to an older document, at the size of its canvas", () => {
  const old = {
    ...documentOf(),
    canvas: { width: 3840, height: 2160 },
    screens: documentOf().screens.slice(0, 4),
  };
  expect(fillOverlayScreens(old, "en", "gt7").screens[4]).toMatchObject({
    background: "transparent",
    nodes: { 0: { type: "shift.lights", x: 1320, width: 1200 } },
  });
});

it("has a library of distinct types that name only real channels", () => {
  expect(new Set(WIDGET_TYPES.filter(({ hidden }) => !hidden).map(({ type }) => type)).size).toBe(
    158 + 189,
  );
  const named = WIDGET_TYPES.flatMap((type) =>
    [primaryChannel(type) ?? [], type.requiredChannels].flat(),
  );
  expect(named.filter((id) => !channelById(id))).toEqual([]);
});
