import { describe, expect, it } from "vitest";
import type { SessionEvent, SessionEventKind } from "@/bridge/methods/report";
import type { LapSummary } from "@/telemetry/records";
import { historyDuration, isComplete, pitVisits } from "./raceHistory";
import { hasKnownContext, isValidReferenceName, lapsToSave } from "./references";
import { raceEvent } from "./testing/raceEvents";

let next = 0;
const event = (kind: SessionEventKind, more: Partial<SessionEvent> = {}) =>
  raceEvent(kind, { id: `e${(next += 1)}`, atMs: 1000 * next, ...more });

describe("pit visits", () => {
  it("closes a visit left open by a second entry, and times the one that exits", () => {
    const visits = pitVisits([
      event("pitEntry"),
      event("lapCompleted"),
      event("pitEntry"),
      event("pitExit", { complete: true, durationMs: 24_300, stationaryMs: 2_100 }),
    ]);
    expect(visits).toHaveLength(2);
    expect(visits.map((visit) => [visit.entry?.kind, visit.end?.kind, isComplete(visit)])).toEqual([
      ["pitEntry", undefined, false],
      ["pitEntry", "pitExit", true],
    ]);
  });

  it.each([
    ["an exit with no entry", [event("pitExit", { complete: true, durationMs: 1 })], [null, true]],
    [
      "an interruption",
      [event("pitEntry"), event("pitInterrupted", { complete: true, durationMs: 1 })],
      ["pitEntry", false],
    ],
    [
      "an untimed exit",
      [event("pitEntry"), event("pitExit", { complete: true })],
      ["pitEntry", false],
    ],
    [
      "an exit not complete",
      [event("pitEntry"), event("pitExit", { durationMs: 5 })],
      ["pitEntry", false],
    ],
    ["an entry at the end", [event("pitEntry")], ["pitEntry", false]],
  ])("makes one visit of %s", (_name, events, [entry, complete]) => {
    const [visit, ...others] = pitVisits(events);
    expect(others).toEqual([]);
    expect(visit!.entry?.kind ?? null).toBe(entry);
    expect(isComplete(visit!)).toBe(complete);
  });

  it.each([
    [12_340, "en", "12.3 s"],
    [12_340, "pt-BR", "12,3 s"],
    [59_949, "en", "59.9 s"],
    [60_000, "en", "1:00"],
    [125_900, "pt-BR", "2:05"],
    [-1, "en", "—"],
    [null, "en", "—"],
    [Number.NaN, "en", "—"],
  ])("writes %s ms in %s as %s", (ms, language, text) => {
    expect(historyDuration(ms, language)).toBe(text);
  });
});

describe("named references", () => {
  it.each([
    ["Quali", true],
    ["  Quali  ", true],
    ["x".repeat(120), true],
    ["x".repeat(121), false],
    ["🏁".repeat(120), true],
    ["   ", false],
    ["", false],
    ["Quali\tpace", false],
    ["Quali\u0085", false],
  ])("takes %j as a name: %s", (name, valid) => {
    expect(isValidReferenceName(name)).toBe(valid);
  });

  it.each([
    ["gt7:car:1234", "gt7:track:spa", true],
    ["gt7:car:unknown car", "gt7:track:spa", false],
    ["gt7:car:UNKNOWN", "gt7:track:spa", false],
    ["gt7:car:1234", "spa", false],
    ["gt7:car:1234", "gt7:track:   ", false],
    ["gt7:car:12\u000134", "gt7:track:spa", false],
  ])("knows the context of %s on %s: %s", (carKey, trackKey, known) => {
    expect(hasKnownContext({ gameId: "gt7", carKey, trackKey })).toBe(known);
  });

  it("knows no context of a game it does not know", () => {
    expect(
      hasKnownContext({ gameId: "nope" as "gt7", carKey: "nope:car:1", trackKey: "nope:track:1" }),
    ).toBe(false);
  });

  it("offers only official valid laps with samples, each once", () => {
    const lap = (more: Partial<LapSummary>) =>
      ({
        lapId: "a",
        valid: true,
        estimated: false,
        invalidReason: null,
        hasSamples: true,
        ...more,
      }) as LapSummary;
    const offered = lapsToSave([
      lap({ lapId: "a" }),
      lap({ lapId: "a" }),
      lap({ lapId: "b", estimated: true }),
      lap({ lapId: "c", hasSamples: false }),
      lap({ lapId: "d", valid: false }),
      lap({ lapId: "e", invalidReason: "partial lap" }),
      lap({ lapId: "" }),
      lap({ lapId: "f" }),
    ]);
    expect(offered.map((one) => one.lapId)).toEqual(["a", "f"]);
  });
});
