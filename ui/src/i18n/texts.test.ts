import { expect, test } from "vitest";
import { setCurrentGame } from "@/telemetry/currentGame";
import { translate, type TextKey } from ".";
import * as englishAreas from "./en";
import { TEXTS } from "./tables";

test("a translation has the placeholders of its English text", () => {
  const placeholders = (text: string) => [...new Set(text.match(/\{\w+\}/g))].sort().join();
  const keys = Object.keys(TEXTS.en) as TextKey[];
  expect(
    keys.filter((key) => placeholders(TEXTS.en[key]) !== placeholders(TEXTS["pt-BR"][key])),
  ).toEqual([]);
});

test("no key is in two areas", () => {
  const keys = Object.values(englishAreas).flatMap(Object.keys).sort();
  expect(keys.filter((key, index) => key === keys[index + 1])).toEqual([]);
});

test("placeholders are filled once, and {game} is always there", () => {
  setCurrentGame("f1");
  expect(translate("fr", "toast.connected")).toBe("Connected to F1 25");
  expect(translate("en", "toast.connected", { game: "AC" })).toBe("Connected to AC");
  expect(translate("en", "toast.lapCompleted", { n: "{time} $&", time: 1 })).toBe(
    "Lap {time} $&: 1",
  );
  expect(translate("pt-BR", "tour.progress", { n: 2 })).toBe("Passo 2 de {total}");
});
