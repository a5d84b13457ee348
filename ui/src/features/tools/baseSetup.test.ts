import { localeOf } from "@/i18n";
import { describe, expect, it } from "vitest";
import { defaultSetupInputs, suggestSetup, type SetupInputs } from "./baseSetup";
import { differsAsShown, liveValue, readLiveSetup } from "./liveSetup";
import { formatSetupValue, formatSetupNumber, setupLabel, SETUP_LABELS } from "./setupLabels";

const inputs = (changes: Partial<SetupInputs>): SetupInputs => ({
  ...defaultSetupInputs(),
  ...changes,
});
const values = (items: { key: string; value: number }[]) =>
  Object.fromEntries(items.map((entry) => [entry.key, entry.value]));

describe("GT7 base setup", () => {
  it("suggests the default sheet", () => {
    const items = suggestSetup("gt7", defaultSetupInputs());
    expect(items).toHaveLength(16);
    expect(values(items)).toMatchObject({
      "gt7.springFront": 2.62,
      "gt7.springRear": 2.71,
      "gt7.arbFront": 6,
      "gt7.arbRear": 5,
      "gt7.compFront": 30,
      "gt7.expRear": 40,
      // The target is a race, which takes 0.3° off the class's camber.
      "gt7.camberFront": 1.2,
      "gt7.camberRear": 0.9,
      "gt7.toeRear": 0.15,
      "gt7.lsdAccel": 25,
      "gt7.lsdBraking": 15,
      "gt7.brakeBalance": 0,
    });
    expect(values(suggestSetup("gt7", inputs({ priority: "quali" })))["gt7.camberFront"]).toBe(1.5);
  });

  it("orders an all-wheel-drive sheet with the front LSD and the torque split", () => {
    const items = suggestSetup("gt7", inputs({ drivetrain: "AWD", balance: "understeer" }));
    expect(items.map((entry) => entry.key).slice(12)).toEqual([
      "gt7.lsdFrontInitial",
      "gt7.lsdFrontAccel",
      "gt7.lsdFrontBraking",
      "gt7.lsdInitial",
      "gt7.lsdAccel",
      "gt7.lsdBraking",
      "gt7.torqueRear",
      "gt7.brakeBalance",
    ]);
    expect(values(items)).toMatchObject({ "gt7.lsdAccel": 35, "gt7.torqueRear": 75 });
  });

  it.each([
    ["road", "FF", "neutral", { "gt7.springFront": 2.02, "gt7.lsdAccel": 15, "gt7.compRear": 25 }],
    [
      "race",
      "MR",
      "oversteer",
      { "gt7.springRear": 3.36, "gt7.arbRear": 4, "gt7.camberRear": 1.5 },
    ],
  ] as const)("fits a %s car with %s that feels %s", (carClass, drivetrain, balance, expected) => {
    expect(values(suggestSetup("gt7", inputs({ carClass, drivetrain, balance })))).toMatchObject(
      expected,
    );
  });

  it("takes at most 70 % on the front", () => {
    const items = values(suggestSetup("gt7", inputs({ frontPct: 95, balance: "understeer" })));
    expect([items["gt7.arbFront"], items["gt7.arbRear"]]).toEqual([6, 5]);
  });
});

describe("F1 base setup", () => {
  it.each([
    [{}, { frontWing: 28, rearWing: 24, frontCamber: -2.8, tyrePressureFront: 24 }],
    [
      { wet: true, track: "tight" as const, balance: "understeer" as const },
      { frontWing: 50, frontSuspension: 10, frontAntiRollBar: 4, brakePressure: 92 },
    ],
    [
      { track: "fast" as const, priority: "quali" as const },
      { frontWing: 12, rearCamber: -1.5 },
    ],
  ])("with %j suggests %j", (changes, expected) => {
    const items = suggestSetup("f1", inputs(changes));
    expect(items).toHaveLength(17);
    expect(values(items)).toMatchObject(expected);
  });
});

describe("Forza base setup", () => {
  it("leaves the springs out until the range is typed", () => {
    const keys = suggestSetup("forza", defaultSetupInputs()).map((entry) => entry.key);
    expect(keys).not.toContain("fz.springFront");
    expect(keys.slice(-4)).toEqual([
      "fz.diffAccel",
      "fz.diffDecel",
      "fz.brakeBalance",
      "fz.brakePressure",
    ]);
  });

  it("places the springs within the range, after the bars", () => {
    const items = suggestSetup("forza", inputs({ springMin: 100, springMax: 200 }));
    expect(items.map((entry) => entry.key).slice(7, 11)).toEqual([
      "fz.arbFront",
      "fz.arbRear",
      "fz.springFront",
      "fz.springRear",
    ]);
    expect(values(items)).toMatchObject({ "fz.springFront": 152, "fz.springRear": 148 });
  });

  it("softens everything on dirt in Forza Horizon only", () => {
    const dirt = inputs({ surface: "dirt" });
    expect(values(suggestSetup("fh", dirt))).toMatchObject({
      "fz.tyreFront": 26,
      "fz.arbFront": 25.7,
      "fz.reboundFront": 8.4,
    });
    expect(values(suggestSetup("forza", dirt))["fz.tyreFront"]).toBe(28.5);
  });

  it.each([
    ["FF", { "fz.diffAccel": 20, "fz.diffDecel": 5 }],
    ["RR", { "fz.diffAccel": 60, "fz.diffDecel": 20 }],
    [
      "AWD",
      {
        "fz.diffFrontAccel": 25,
        "fz.diffFrontDecel": 5,
        "fz.diffRearAccel": 75,
        "fz.diffRearDecel": 20,
        "fz.diffCenter": 75,
      },
    ],
  ] as const)("gives a pushing %s car its differential", (drivetrain, expected) => {
    const items = suggestSetup("forza", inputs({ drivetrain, balance: "understeer" }));
    const diffs = items.filter((entry) => entry.key.startsWith("fz.diff"));
    expect(values(diffs)).toEqual(expected);
  });
});

describe("setup labels", () => {
  it("holds every key of the calculators", () => {
    expect(Object.keys(SETUP_LABELS)).toHaveLength(69);
    const families = ["gt7", "f1", "forza"] as const;
    const drivetrains = ["FR", "FF", "AWD"] as const;
    for (const family of families) {
      for (const drivetrain of drivetrains) {
        const setup = inputs({ drivetrain, springMin: 1, springMax: 2 });
        for (const { key } of suggestSetup(family, setup)) {
          expect(Object.hasOwn(SETUP_LABELS, key), key).toBe(true);
        }
      }
    }
  });

  it.each([
    ["frontCamber", "en", -2.8, "Front camber", "-2.80°"],
    ["brakeBias", "pt-BR", 56, "Balanço de freio (frente)", "56%"],
    ["tyrePressureFL", "en", 23.45, "Tyre pressure FL", "23.5 psi"],
    ["tyrePressureFR", "pt-BR", 1234.5, "Pressão pneu DD", "1234,5 psi"],
    ["mysteryKnob", "en", 1.5, "mysteryKnob", "1.50"],
    ["toString", "en", 1, "toString", "1.00"],
  ])("shows %s in %s", (key, language, value, label, text) => {
    expect(setupLabel(key, language)).toBe(label);
    expect(formatSetupValue(key, value, localeOf(language))).toBe(text);
  });

  it("writes a value that is not finite as a dash", () => {
    expect(formatSetupNumber(NaN, 1, "psi")).toBe("—");
  });
});

describe("the game's own setup", () => {
  it("reads the usable entries and averages the tyres of an axle", () => {
    const setup = readLiveSetup(
      JSON.stringify([
        { key: "frontWing", value: 30 },
        { key: "tyrePressureFL", value: 23 },
        { key: "tyrePressureFR", value: 24 },
        { key: "tyrePressureRL", value: 21 },
        { key: "rearWing", value: "high" },
        null,
      ]),
    );
    expect(setup).not.toBeNull();
    if (setup) {
      expect(liveValue(setup, "frontWing")).toBe(30);
      expect(liveValue(setup, "rearWing")).toBeUndefined();
      expect(liveValue(setup, "tyrePressureFront")).toBe(23.5);
      expect(liveValue(setup, "tyrePressureRear")).toBeUndefined();
    }
  });

  it.each(["", "{}", "[]", "not json", '[{"key":1,"value":2}]'])("counts %j as none", (text) => {
    expect(readLiveSetup(text)).toBeNull();
  });

  it("marks a value changed only beyond what the decimals show", () => {
    expect(differsAsShown(23.54, 23.5, 1)).toBe(false);
    expect(differsAsShown(23.56, 23.5, 1)).toBe(true);
    expect(differsAsShown(29, 28, 0)).toBe(true);
  });
});
