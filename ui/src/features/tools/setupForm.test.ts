import { describe, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import {
  canSaveSetup,
  duplicateOf,
  emptySetupForm,
  parametersOf,
  readParameterValue,
  sourceSessions,
  type SetupForm,
} from "./setupForm";
import type { SavedSetup } from "@/bridge/methods/setups";

const form = (changes: Partial<SetupForm>): SetupForm => ({
  ...emptySetupForm(),
  name: "Dry",
  parameters: [{ key: "frontWing", value: "1,5", unit: "" }],
  ...changes,
});

const session = (changes: Partial<StoredSession>) =>
  ({
    id: "s",
    driver: null,
    source: "live",
    gameId: "f1",
    carKey: "car",
    trackKey: "monza",
    ...changes,
  }) as StoredSession;

describe("setup form", () => {
  it.each([
    ["1,5", 1.5],
    [" -2.25 ", -2.25],
    ["3", 3],
    [".5", 0.5],
    ["1.2.3", null],
    ["1,2,3", null],
    ["", null],
    ["abc", null],
    ["Infinity", null],
    ["1e999", null],
  ])("reads %j as %j", (text, value) => {
    expect(readParameterValue(text)).toBe(value);
  });

  it("sends a typed comma as a decimal point", () => {
    expect(parametersOf(form({}))).toEqual([{ key: "frontWing", value: 1.5, unit: "" }]);
  });

  it.each([
    ["a complete setup", form({}), true, true],
    ["no source session", form({}), false, false],
    ["a blank name", form({ name: "  " }), true, false],
    ["notes over the limit", form({ notes: "x".repeat(2001) }), true, false],
    ["a blank key", form({ parameters: [{ key: " ", value: "1", unit: "" }] }), true, false],
    ["a bad value", form({ parameters: [{ key: "a", value: "1.2.3", unit: "" }] }), true, false],
    // Editing changes only the name and notes, so the rows do not matter.
    [
      "an edit",
      form({ editing: "id", parameters: [{ key: "", value: "", unit: "" }] }),
      false,
      true,
    ],
  ])("with %s can be saved: %s", (_, setupForm, hasSource, expected) => {
    expect(canSaveSetup(setupForm, hasSource)).toBe(expected);
  });

  it("offers only the driver's own live sessions of the game with a car", () => {
    const sessions = [
      session({ id: "own" }),
      session({ id: "followed", driver: "Ana" }),
      session({ id: "imported", source: "imported" }),
      session({ id: "other game", gameId: "gt7" }),
      session({ id: "no car", carKey: "" }),
    ];
    expect(sourceSessions(sessions, "f1").map(({ id }) => id)).toEqual(["own"]);
  });

  it("duplicates a track-specific setup onto a session of the same car and track", () => {
    const setup = {
      id: "x",
      name: "Quali",
      notes: "low fuel",
      carKey: "car",
      trackKey: "spa",
      parameters: [{ key: "rearWing", value: 3.5, unit: "" }],
    } as SavedSetup;
    const sources = [session({ id: "monza" }), session({ id: "spa", trackKey: "spa" })];
    const copy = duplicateOf(setup, sources, "(copy)");
    expect(copy.sourceId).toBe("spa");
    expect(copy.form).toEqual({
      name: "Quali (copy)",
      notes: "low fuel",
      trackSpecific: true,
      parameters: [{ key: "rearWing", value: "3.5", unit: "" }],
      editing: null,
    });
    expect(duplicateOf({ ...setup, trackKey: null }, sources, "(copy)").sourceId).toBe("monza");
  });
});
