import { expect, test } from "vitest";
import type { MultiLapView } from "@/bridge/methods/laps";
import { manualFrames } from "../../lapview/testing/manualFrames";
import { channelById } from "@/telemetry/registry";
import { extremeText, lengthsDiffer, MultiLapReplay, plotRange } from "./replay";

function view(lengths: (number | null)[], alignment: "distance" | "time" = "distance") {
  return { alignment, laps: lengths.map((lengthM) => ({ lengthM })) } as MultiLapView;
}

test.each([
  [[5000, 5160], "distance", true],
  [[5000, 5140], "distance", false],
  [[5000, 4840, null], "distance", true],
  [[5000, 5160], "time", false],
])("lengths %j with %s alignment warn: %s", (lengths, alignment, warns) => {
  expect(lengthsDiffer(view(lengths, alignment as "distance"))).toBe(warns);
});

test("the replay runs on the recorded clock, stops at its end and starts over from there", () => {
  const ticks = manualFrames({ now: true });
  const replay = new MultiLapReplay([0, 100, null, 300, 400], ticks);
  expect(replay.endMs).toBe(400);
  replay.setRate(2);
  replay.toggle();
  ticks.at(60);
  expect(replay.get()).toMatchObject({ clockMs: 120, cursor: 1 });
  ticks.at(1000); // a long stall counts 250 ms at most
  expect(replay.get()).toMatchObject({ clockMs: 400, cursor: 4, playing: false });
  replay.toggle();
  expect(replay.get()).toMatchObject({ clockMs: 0, playing: true });
  replay.dispose();
});

test("seeking a point without a clock value takes the last known one before it", () => {
  const replay = new MultiLapReplay([null, 100, null, 300], manualFrames({ now: true }));
  replay.seekPoint(2);
  expect(replay.get()).toMatchObject({ clockMs: 100, cursor: 1, playing: false });
  replay.seekPoint(0);
  expect(replay.get().clockMs).toBe(0);
  replay.step(1, true);
  expect(replay.get().cursor).toBe(3);
});

test("a plot's range pads its span, at least by a hundredth", () => {
  expect(plotRange([[10, null, 30], [20]])).toEqual({ min: 10, max: 30, bottom: 9, top: 31 });
  expect(plotRange([[5, 5]])).toEqual({ min: 5, max: 5, bottom: 4.99, top: 5.01 });
  expect(plotRange([[null]])).toBeNull();
});

test.each([
  ["transmission.gear", -1, "en", "R"],
  ["transmission.gear", 0, "en", "N"],
  ["transmission.gear", 6, "pt-BR", "6"],
  ["vehicle.speed", 231.456, "en", "231.46"],
  ["vehicle.speed", 231.456, "pt-BR", "231,46"],
  ["inputs.brake", 100, "pt-BR", "100"],
])("the %s plot writes its extreme %d in %s as %j", (id, value, language, text) => {
  expect(extremeText(channelById(id)!, value, language)).toBe(text);
});
