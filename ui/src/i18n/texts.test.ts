import { expect, test } from "vitest";
import { setCurrentGame } from "@/telemetry/currentGame";
import { translate, type TextKey } from ".";
import * as englishAreas from "./en";
import { TEXTS } from "./tables";
import { nativeSources } from "./testing/nativeSources";

test("a translation has the placeholders of its English text", () => {
  const placeholders = (text: string) =>
    [...new Set([...text.matchAll(/\{(\w+)(:[^{}]*)?\}/g)].map(([, name]) => name))].sort().join();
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
  const key = /"((?:conn\.msg|error|reference|history)\.[A-Za-z]+)"/g;
  return [
    ...new Set(
      nativeSources().flatMap((text) => [...text.matchAll(key)].map(([, found]) => found!)),
    ),
  ];
}

test("each message key that the native side sends is a text of the page", () => {
  const keys = nativeKeys();
  expect(keys).toContain("conn.msg.portBusy");
  expect(keys).toContain("error.saveBeforeClose");
  expect(keys.filter((key) => !Object.hasOwn(TEXTS.en, key))).toEqual([]);
});

test.each([
  ["en", 1, "Session ended: driving report ready (1 lap)."],
  ["en", 0, "Session ended: driving report ready (0 laps)."],
  ["en", 12, "Session ended: driving report ready (12 laps)."],
  ["pt-BR", 1, "Sessão encerrada: relatório de pilotagem pronto (1 volta)."],
  ["pt-BR", 0, "Sessão encerrada: relatório de pilotagem pronto (0 voltas)."],
  ["pt-BR", "2", "Sessão encerrada: relatório de pilotagem pronto (2 voltas)."],
] as const)("a count in %s takes the word for %s", (language, laps, text) => {
  expect(translate(language, "report.ready", { laps })).toBe(text);
});

test("each count in a text has its own word, and a count not given is left as it is", () => {
  expect(translate("en", "backup.counts", { sessions: 1, laps: 2, references: 0, events: 1 })).toBe(
    "1 session · 2 laps · 0 references · 1 event",
  );
  expect(translate("en", "boards.mark.signIn", { n: 1 })).toMatch(/^1 mark waiting .* send it\.$/);
  expect(translate("en", "tower.stops")).toBe("{n} {n:stop|stops}");
});

/** A count written as "(s)" is a plural the text never chose; "1 laps" is one it chose wrongly. */
test.each(["en", "pt-BR"] as const)("no %s text shows a count in an undecided form", (language) => {
  const undecided = Object.entries(TEXTS[language]).filter(([, text]) =>
    /\w\((s|es|ões)\)|\{(\w+)\} (laps|voltas|sessions|sessões|válidas|inválidas)(?!\p{L})/u.test(
      text,
    ),
  );
  expect(undecided.map(([key]) => key)).toEqual([]);
});
