import { describe, expect, it } from "vitest";
import type { CoachingReport, Finding, ReportZone } from "@/bridge/methods/report";
import { translate, type Translate } from "@/i18n";
import { reportText } from "./exportText";
import { findingText, groupFindings, lapOrder, opportunities } from "./findings";
import type { ReportFormat } from "./numbers";

const english: Translate = (key, params) => translate("en", key, params);
const portuguese: Translate = (key, params) => translate("pt-BR", key, params);
const FORMAT: ReportFormat = {
  language: "en",
  units: { speed: "kmh", temperature: "c", pressure: "psi" },
  fuelUnit: "L",
};

const finding = (
  kind: string,
  zone: number | null,
  gainMs: number | null,
  values = {},
): Finding => ({
  kind,
  zone,
  gainMs,
  values,
});

const figures = (startM: number, minKmh: number, peakBrake: number, fullThrottleM: number) => ({
  startM,
  entryKmh: minKmh + 60,
  minKmh,
  peakBrake,
  timeToPeakS: 0.3,
  coastS: 0.1,
  fullThrottleM,
});

const zone = (number: number, startM: number): ReportZone => ({
  zone: number,
  startM,
  laps: 5,
  typical: figures(startM - 10, 80, 90, startM + 80),
  best: figures(startM, 84, 100, startM + 70),
  brakePointSpreadM: 6,
  typicalLossMs: 200,
  bestLap: 3,
  bestLapId: "l3",
  bestSectionMs: 9_000,
  lockupLaps: 0,
  bestStartFraction: startM / 5000,
});

function report(findings: Finding[], more: Partial<CoachingReport> = {}): CoachingReport {
  return {
    bestLap: { lapId: "l3", lap: 3, timeMs: 90_000, valid: true, lossMs: 0 },
    theoreticalBestMs: 89_500,
    averageMs: 91_000,
    consistencyMs: 700,
    validLaps: 5,
    lapsAnalysed: 6,
    notEnoughLaps: false,
    missing: [],
    findings,
    notes: [],
    zones: [zone(1, 300), zone(2, 1200), zone(3, 2500), zone(4, 4100)],
    laps: [],
    ...more,
  };
}

/** Every kind the report can make, with the values it makes them with. */
const EVERY_KIND: Finding[] = [
  finding("brakeLater", 1, 400, { m: 12, bestM: 300, typicalM: 288 }),
  finding("brakeEarlier", 1, 400, { m: 9, bestM: 300, typicalM: 309 }),
  finding("carryMoreSpeed", 2, 300, { kmh: 4.5, bestKmh: 84.5, typicalKmh: 80 }),
  finding("harderInitialBrake", 2, 300, { bestPct: 100, typicalPct: 85 }),
  finding("fasterBrakeBuild", 2, 300, { bestS: 0.2, typicalS: 0.41 }),
  finding("earlierThrottle", 3, 200, { m: 14 }),
  finding("lessCoasting", 3, 200, { s: 0.3, bestS: 0.1 }),
  finding("sectionLoss", 4, 100, { bestLap: 3 }),
  finding("inconsistentBrakePoint", 4, null, { m: 14 }),
  finding("lockups", 4, null, { laps: 3, of: 5 }),
  finding("theoreticalBest", null, 500, { theoreticalMs: 89_500, bestMs: 90_000 }),
  finding("consistency", null, null, { s: 0.7 }),
  finding("trackLimits", null, null, { count: 3, laps: 2 }),
  finding("coasting", null, null, { pct: 9 }),
  finding("limiter", null, null, { pct: 4 }),
  finding("wheelspin", null, null, { perLap: 2.5 }),
  finding("tyreFrontRear", null, null, { front: 90, rear: 80, diff: 10 }),
  finding("tyreFrontRear", null, null, { front: 80, rear: 90, diff: -10 }),
  finding("tyreLeftRight", null, null, { left: 90, right: 80, diff: 10 }),
  finding("tyreLeftRight", null, null, { left: 80, right: 90, diff: -10 }),
  finding("tyreTemps", null, null, { fl: 80, fr: 81, rl: 82, rr: 83 }),
  finding("tyreWear", null, null, { fl: 1.2, fr: 1.1, rl: 0.8, rr: 0.9 }),
  finding("fuelPerLap", null, null, { perLap: 2.34 }),
];

describe("the words of a finding", () => {
  it.each([
    ["en", english],
    ["pt-BR", portuguese],
  ])("leaves no key and no placeholder unfilled in %s", (_language, t) => {
    for (const one of EVERY_KIND) {
      const text = findingText(t, one, report([]).zones, FORMAT);
      for (const part of [text.title, text.advice, text.setup]) {
        expect(part, one.kind).not.toMatch(/[{}]|report\.|coaching\./);
      }
      expect(text.title, one.kind).not.toBe(text.kind);
    }
  });

  it("says a negative front-to-rear difference from the rears, rounded, in the user's unit", () => {
    const note = finding("tyreFrontRear", null, null, { front: 78.1, rear: 80.4, diff: -2.3 });
    const text = findingText(english, note, [], FORMAT);
    expect(text.kind).toBe("tyreRearHotter");
    expect(text.title).toBe("Rear tyres 2 °C hotter than the fronts (average 80 °C vs 78 °C)");
    const fahrenheit = findingText(english, note, [], {
      ...FORMAT,
      units: { ...FORMAT.units, temperature: "f" },
    });
    expect(fahrenheit.title).toContain("4 °F hotter");
    expect(fahrenheit.title).toContain("177 °F vs 173 °F");
  });

  it("writes metres, speeds and gains by the name of each value", () => {
    const text = findingText(english, EVERY_KIND[0]!, report([]).zones, FORMAT);
    expect(text.title).toBe("Brake later — you usually start braking 12 m before your best pass");
    expect(text.advice).toContain("(300 m)");
    const portugueseSpeed = findingText(portuguese, EVERY_KIND[2]!, [], {
      ...FORMAT,
      language: "pt-BR",
    });
    expect(portugueseSpeed.advice).toContain("80 km/h");
    expect(portugueseSpeed.advice).toContain("85 km/h");
    const fuel = findingText(portuguese, EVERY_KIND.at(-1)!, [], { ...FORMAT, language: "pt-BR" });
    expect(fuel.title).toBe("Combustível por volta: 2,34 L");
  });
});

describe("choosing what to practise", () => {
  it("takes the three biggest corner gains and shows them along the lap", () => {
    const chosen = opportunities(
      report([
        finding("brakeLater", 3, 400, { m: 10 }),
        finding("carryMoreSpeed", 1, 300, { kmh: 4 }),
        finding("earlierThrottle", 4, 200, { m: 12 }),
        finding("sectionLoss", 2, 100, { bestLap: 3 }),
      ]),
    );
    expect(chosen.map((one) => [one.zone.zone, one.exercise])).toEqual([
      [1, "carryMoreSpeed"],
      [3, "brakeLater"],
      [4, "earlierThrottle"],
    ]);
  });

  it("passes over what the game cannot measure, and corners it cannot place on the lap", () => {
    const zones = report([]).zones.map((one) =>
      one.zone === 2 ? { ...one, bestStartFraction: null } : one,
    );
    const chosen = opportunities(
      report(
        [
          finding("brakeLater", 1, 400, { m: 10 }),
          finding("lockups", 1, null, { laps: 3, of: 5 }),
          finding("carryMoreSpeed", 2, 300, { kmh: 4 }),
          finding("earlierThrottle", 3, 200, { m: 12 }),
        ],
        { missing: ["brake", "lockup"], zones },
      ),
    );
    expect(chosen.map((one) => [one.zone.zone, one.exercise])).toEqual([[3, "earlierThrottle"]]);
  });

  it("coaches nothing from fewer than two valid laps", () => {
    const findings = [finding("brakeLater", 1, 400, { m: 10 })];
    expect(opportunities(report(findings, { notEnoughLaps: true }))).toEqual([]);
    expect(opportunities(report(findings, { validLaps: 1 }))).toEqual([]);
  });

  it("orders session advice by gain before the corners along the lap", () => {
    const groups = lapOrder(
      groupFindings([
        finding("brakeLater", 2, 300, {}),
        finding("consistency", null, null, {}),
        finding("theoreticalBest", null, 500, {}),
        finding("lockups", 1, null, {}),
        finding("inconsistentBrakePoint", 2, null, {}),
      ]),
    );
    expect(groups.map((group) => [group.zone, group.findings.length, group.gainMs])).toEqual([
      [null, 1, 500],
      [null, 1, null],
      [1, 1, null],
      [2, 2, 300],
    ]);
  });
});

describe("the exported report", () => {
  it("prints a setup hint shared by two corners once", () => {
    const text = reportText(
      english,
      report([
        finding("lockups", 1, null, { laps: 3, of: 5 }),
        finding("lockups", 3, null, { laps: 4, of: 5 }),
      ]),
      "Porsche 911 · Spa",
      FORMAT,
    );
    const hint = english("report.setup.lockups");
    expect(text.split(hint).length - 1).toBe(1);
    expect(text).toContain("1. Braking 1 · 300 m from the start line");
    expect(text).toContain("2. Braking 3 · 2500 m from the start line");
    expect(text.split("\n").slice(0, 5)).toEqual([
      "Driving report — Porsche 911 · Spa",
      "",
      "Best lap: 1:30.000 (Lap 3)",
      "Ideal lap (your best sections): 1:29.500",
      "Consistency: ±0.70 s",
    ]);
  });

  it("lists each braking zone with its usual loss in seconds", () => {
    const text = reportText(english, report([]), "title", FORMAT);
    expect(text).toContain(
      "Braking 2 (1200 m): Braking point 1190 m / 1200 m · Min. speed 80 km/h / 84 km/h · Usual loss 0.20 s",
    );
    expect(text.split("\n").filter((line) => line.endsWith("Usual loss 0.20 s"))).toHaveLength(4);
  });

  it.each([
    ["en", english],
    ["pt-BR", portuguese],
  ])("leaves no key or placeholder in %s", (language, t) => {
    const text = reportText(
      t,
      report(EVERY_KIND.slice(0, 16), { notes: EVERY_KIND.slice(16), missing: ["tyreWear"] }),
      "title",
      { ...FORMAT, language },
    );
    expect(text).not.toMatch(/[{}]|report\.|coaching\.|sessions\.|laps\./);
  });
});
