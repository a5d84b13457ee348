// Reads the clip scripts of ui/voice: every clip that the page carries, with the words it says.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { NUMBER_WORDS } from "./numbers.mjs";

export const LANGUAGES = ["en", "pt-BR"];

/** Lines of a tab-separated table without comments and blank lines, as lists of fields. */
function tableRows(text) {
  return text
    .split("\n")
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => line.split("\t"));
}

/** {prefix: [numbers]} from series.txt. */
export function readSeries(text) {
  const series = {};
  for (const [prefix, first, last, step = "1"] of tableRows(text)) {
    const numbers = (series[prefix] ??= []);
    for (let n = Number(first); n <= Number(last); n += Number(step)) {
      numbers.push(n);
    }
  }
  return series;
}

/** Fills the placeholders of `words` with `n` read in `lang`. */
function fill(words, n, lang) {
  return words.replace(/\{(\w+)\}/g, (whole, name) => {
    const say = NUMBER_WORDS[lang][name];
    if (!say) {
      throw new Error(`unknown placeholder ${whole} in "${words}"`);
    }
    return say(n);
  });
}

/**
 * The clips of one language's script: [{name, words, max}], `max` for the clips under "max/".
 * Fails on a name given twice, a series without numbers and a placeholder it does not know.
 */
export function readScript(text, series, lang) {
  const rows = tableRows(text);
  const given = new Map();
  for (const [name, words] of rows) {
    if (!words?.trim() || given.has(name)) {
      throw new Error(`${lang}: ${given.has(name) ? "two lines for" : "no words for"} ${name}`);
    }
    given.set(name, words.trim());
  }
  const clips = [];
  for (const [name, words] of given) {
    const prefix = name.match(/^(\w+)\{n\}$/)?.[1];
    if (!prefix) {
      if (!/^[a-z]+\d*(_[a-z0-9]+)*$/.test(name)) {
        throw new Error(`${lang}: ${name} is not a clip name`);
      }
      if (!/^[a-z]+\d+$/.test(name) || !given.has(`${name.replace(/\d+$/, "")}{n}`)) {
        clips.push({ name, words, max: !/_\d\d$/.test(name) });
      }
      continue;
    }
    if (!series[prefix]) {
      throw new Error(`${lang}: no numbers for the series ${prefix}`);
    }
    for (const n of series[prefix]) {
      clips.push({
        name: `${prefix}${n}`,
        words: given.get(`${prefix}${n}`) ?? fill(words, n, lang),
        max: true,
      });
    }
  }
  return clips;
}

/** Every clip of every language, from the scripts in `folder`. */
export function readScripts(folder) {
  const series = readSeries(readFileSync(join(folder, "series.txt"), "utf8"));
  return Object.fromEntries(
    LANGUAGES.map((lang) => [
      lang,
      readScript(readFileSync(join(folder, `${lang}.txt`), "utf8"), series, lang),
    ]),
  );
}
