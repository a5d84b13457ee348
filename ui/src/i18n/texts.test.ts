import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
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

/** Every text key written in the native sources, which name what the page should say. */
function nativeKeys(): string[] {
  const root = fileURLToPath(new URL("../../..", import.meta.url));
  const sources = ["core/src", "app/src"].flatMap((folder) =>
    readdirSync(join(root, folder), { recursive: true, encoding: "utf8" })
      .filter((file) => /\.(cpp|h)$/.test(file) && !file.endsWith("_test.cpp"))
      .map((file) => readFileSync(join(root, folder, file), "utf8")),
  );
  const key = /"((?:conn\.msg|error|reference|history)\.[A-Za-z]+)"/g;
  return [
    ...new Set(sources.flatMap((text) => [...text.matchAll(key)].map(([, found]) => found!))),
  ];
}

test("each message key that the native side sends is a text of the page", () => {
  const keys = nativeKeys();
  expect(keys).toContain("conn.msg.portBusy");
  expect(keys).toContain("error.saveBeforeClose");
  expect(keys.filter((key) => !Object.hasOwn(TEXTS.en, key))).toEqual([]);
});
