import { expect, test } from "vitest";
import { DEFAULT_SETTINGS } from "./document";
import { withManualPitLoss, withMeasuredPitLoss } from "./pitLosses";
import { readSettings } from "./repair";
import { DEFAULT_TRACK_LAYOUT, readTrackLayout } from "./trackLayout";

const read = (stored: object) => readSettings(JSON.stringify(stored), "en");

test.each([null, "{broken", "[1]", '{"unknown":1}'])("%s gives the defaults", (text) => {
  expect(readSettings(text, "pt-BR")).toEqual({ ...DEFAULT_SETTINGS, language: "pt-BR" });
});

const loss = { key: "car|track", trackName: "Spa", seconds: 21.5, at: 1 };

test.each<[stored: object, expected: object]>([
  [
    { uiScale: "big", units: { speed: "mph" }, game: "nfs" },
    { uiScale: 1, units: { speed: "mph", temperature: "c", pressure: "psi" }, game: "gt7" },
  ],
  [{ fullscreenMonitor: "2" }, { fullscreenMonitor: null }],
  [{ fullscreenMonitor: 2 }, { fullscreenMonitor: 2 }],
  [{ favorites: [1, 2] }, { favorites: DEFAULT_SETTINGS.favorites }],
  [
    { notify: { kinds: { bestLap: false } } },
    { notify: { enabled: true, kinds: { bestLap: false, engineers: true } } },
  ],
  [{ voice: { local: false } }, { voice: { output: "discord" } }],
  [{ voice: { output: "both", lang: "fr" } }, { voice: { output: "discord", lang: "pt-BR" } }],
  [{ overlay: { phoneKey: "a".repeat(15) } }, { overlay: { phoneKey: "" } }],
  [
    { engine: { engineerLevel: "verbose", fuelWindow: 2.5 } },
    { engine: { engineerLevel: "normal", fuelWindow: 3 } },
  ],
  [{ pitLossManual: [loss, { ...loss, seconds: 601 }, null] }, { pitLossManual: [loss] }],
  [{ pitLosses: [loss, { ...loss, stops: 2, sessions: ["s"] }] }, { pitLosses: [{ stops: 2 }] }],
])("%j is repaired", (stored, expected) => {
  expect(read(stored)).toMatchObject(expected);
});

test("only well-named floating panels inside the window keep their place", () => {
  const inside = { x: 0, y: 1 };
  const floatPos = { "viewer.nav": inside, Bad: inside, outside: { x: 1.2, y: 0 } };
  expect(read({ floatPos }).floatPos).toEqual({ "viewer.nav": inside });
});

test("a session's stops count once, weighted by their number", () => {
  const once = withMeasuredPitLoss([], loss, { sessionId: "a", seconds: 20, stops: 1 });
  const twice = withMeasuredPitLoss(once, loss, { sessionId: "b", seconds: 25, stops: 2 });
  expect(twice).toMatchObject([{ seconds: 23.3, stops: 3, sessions: ["a", "b"] }]);
  expect(withMeasuredPitLoss(twice, loss, { sessionId: "a", seconds: 99, stops: 1 })).toBe(twice);
});

test("a manual pit loss is replaced, removed, or left alone when absurd", () => {
  expect(withManualPitLoss([loss], loss, 30.04)).toMatchObject([{ seconds: 30 }]);
  expect(withManualPitLoss([loss], loss, null)).toEqual([]);
  expect(withManualPitLoss([loss], loss, 601)).toEqual([loss]);
});

test("a stored bench layout gets unique ids and sizes that fit", () => {
  expect(
    readTrackLayout([
      { id: "a", type: "gg", w: 99, h: 0.2 },
      { id: "a", type: "chart", channel: "?" },
      7,
    ]),
  ).toEqual([
    { id: "a", type: "gg", w: 12, h: 3 },
    { id: "a+", type: "chart", w: 12, h: 4, channel: "speed", strips: true },
  ]);
  expect(readTrackLayout([{ type: "radar" }])).toBe(DEFAULT_TRACK_LAYOUT);
});
