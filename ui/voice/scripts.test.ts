import { readFileSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { readScript, readScripts, readSeries } from "./scripts.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const scripts = readScripts(here);
const words = (lang, name) => scripts[lang].find((clip) => clip.name === name)?.words;

describe("the clip scripts", () => {
  it("give both languages the same clips, each said once", () => {
    const names = (lang) => scripts[lang].map((clip) => clip.name).sort();
    expect(names("en")).toEqual(names("pt-BR"));
    expect(new Set(names("en")).size).toBe(49 + 1413);
    expect(scripts.en.filter((clip) => !clip.max)).toHaveLength(49);
  });

  it.each([
    // A lap time is said as a driver hears it, its tenths in the clip after it.
    ["en", "lt83", "one twenty three"],
    ["en", "lt65", "one oh five"],
    ["en", "lt120", "two minutes"],
    ["en", "lt45", "forty five"],
    ["pt-BR", "lt83", "um minuto e vinte e três"],
    ["pt-BR", "ltd5", "vírgula cinco"],
    // Each number says its own unit, since an answer can be only that clip.
    ["en", "li42", "forty two liters"],
    ["en", "li1", "one liter"],
    ["en", "gp12", "one point two seconds"],
    ["en", "fu24", "two point four liters a lap"],
    ["en", "sv3", "save point three liters a lap"],
    ["en", "tp1120", "one thousand one hundred and twenty degrees"],
    // Portuguese numbers agree with a feminine noun, which espeak-ng cannot tell by itself.
    ["pt-BR", "fl21", "combustível para vinte e uma voltas"],
    ["pt-BR", "rl2", "faltam duas voltas"],
    ["pt-BR", "ta1", "uma volta com estes pneus"],
    ["pt-BR", "vl25", "volta vinte e cinco"],
    ["pt-BR", "tp1020", "mil e vinte graus"],
    ["pt-BR", "tp1120", "mil cento e vinte graus"],
    ["pt-BR", "tp200", "duzentos graus"],
    ["pt-BR", "pc100", "cem por cento"],
    ["pt-BR", "po12", "décimo segundo lugar"],
    ["pt-BR", "gp5", "zero vírgula cinco segundos"],
  ])("%s %s says %j", (lang, name, said) => {
    expect(words(lang, name)).toBe(said);
  });

  it.each([
    ["a name given twice", "f_quiet\tone\nf_quiet\ttwo\n", /two lines for f_quiet/],
    ["a line without words", "f_quiet\t \n", /no words for f_quiet/],
    ["a series without numbers", "zz{n}\t{n}\n", /no numbers for the series zz/],
    ["an unknown placeholder", "li{n}\t{litres}\n", /unknown placeholder \{litres\}/],
  ])("refuse %s", (_, text, error) => {
    const series = readSeries(readFileSync(`${here}/series.txt`, "utf8"));
    expect(() => readScript(text, series, "en")).toThrow(error);
  });
});
