import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { expect, test } from "vitest";

const SOURCE = join(import.meta.dirname, "..");

function filesOf(folder: string, ending: RegExp): string[] {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && ending.test(entry.name))
    .map((entry) => join(entry.parentPath, entry.name));
}

const sheets = filesOf(SOURCE, /\.css$/).map((file) => ({
  name: relative(SOURCE, file),
  text: readFileSync(file, "utf8").replace(/\/\*[\s\S]*?\*\//g, ""),
}));
const scripts = filesOf(SOURCE, /\.tsx?$/)
  .filter((file) => !/\.test\.tsx?$/.test(file))
  .map((file) => readFileSync(file, "utf8"))
  .join("\n");

/** Declared in a sheet, or named by a script that sets it on an element. */
function isDefined(variable: string): boolean {
  const declared = sheets.some(({ text }) => text.includes(`${variable}:`));
  const setByScript = new RegExp(`["'\`]${variable}["'\`]`).test(scripts);
  // Families that scripts name with a template, such as `--t-${name}`.
  const family = [...scripts.matchAll(/`(--[\w-]+-)\$\{/g)].some(([, prefix]) =>
    variable.startsWith(prefix!),
  );
  return declared || setByScript || family;
}

test("every style variable read without a fallback is defined somewhere", () => {
  const undefinedReads = sheets.flatMap(({ name, text }) =>
    [...text.matchAll(/var\((--[\w-]+)\)/g)]
      .map(([, variable]) => variable!)
      .filter((variable) => !isDefined(variable))
      .map((variable) => `${name}: ${variable}`),
  );
  expect([...new Set(undefinedReads)]).toEqual([]);
});

const KEYFRAMES = new Set(
  sheets.flatMap(({ text }) =>
    [...text.matchAll(/@keyframes\s+([\w-]+)/g)].map(([, name]) => name),
  ),
);

test("every animation that a rule plays is defined", () => {
  const played = sheets.flatMap(({ name, text }) =>
    [...text.matchAll(/animation(?:-name)?:\s*([^;}]+)/g)]
      .flatMap(([, value]) => value!.replace(/\([^()]*\)/g, "()").split(","))
      .map((one) => one.trim().split(/\s+/)[0]!)
      .filter((first) => first !== "none" && !/^[\d.]/.test(first) && !/^var\(/.test(first))
      .filter((first) => !KEYFRAMES.has(first))
      .map((first) => `${name}: ${first}`),
  );
  expect(played).toEqual([]);
});

test("the page's named animations are all there", () => {
  const named = [
    ["toast-in", "blink", "engineer-message-in", "engineer-message-pulse"],
    ["sp-stroke", "sp-chevron", "sp-wipe", "sp-light", "sp-rise", "sp-glow", "sp-cut", "sp-shine"],
    ["welcome-in", "welcome-rise"],
    ["tip-bar", "tip-ring", "tip-sw", "tip-sw-bg", "tip-knob", "tip-lap", "tip-fuel", "tip-link"],
    ["more-in", "w-pulse", "screen-name", "rotate-hint", "tour-pulse"],
  ].flat();
  expect(named.filter((name) => !KEYFRAMES.has(name))).toEqual([]);
});
