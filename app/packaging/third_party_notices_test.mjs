#!/usr/bin/env node
// third_party_notices_test.mjs NOTICES NODE_MODULES PAGE_PACKAGE_JSON [PACKAGE...]
//
// Fails unless the notices name, with the version that is installed, every npm package that ships:
// the page's dependencies with all of theirs, and the packages given, which are installed beside
// the Discord transport.
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";

const [notices, nodeModules, pagePackage, ...installed] = process.argv.slice(2);

const manifest = (file) => JSON.parse(readFileSync(file, "utf8"));

/** The package that `from` gets for `name`, as Node finds it: nested first, then hoisted. */
function resolve(name, from) {
  for (const folder of [join(from, "node_modules"), nodeModules]) {
    const file = join(folder, name, "package.json");
    if (existsSync(file)) {
      return file;
    }
  }
  return undefined;
}

/** The production dependencies of the page, to the bottom, as "name version". */
function pageClosure() {
  const found = new Map();
  const visit = (names, from) => {
    for (const name of names) {
      const file = resolve(name, from);
      if (!file || found.has(file)) {
        continue;
      }
      const { version, dependencies = {} } = manifest(file);
      found.set(file, `${name} ${version}`);
      visit(Object.keys(dependencies), dirname(file));
    }
  };
  visit(Object.keys(manifest(pagePackage).dependencies ?? {}), dirname(pagePackage));
  return [...found.values()];
}

function installedVersions() {
  return installed.map((name) => {
    const file = resolve(name, nodeModules);
    return file ? `${name} ${manifest(file).version}` : `${name} (not installed)`;
  });
}

const text = readFileSync(notices, "utf8").replace(/\s+/g, " ");
const escape = (entry) => entry.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
// "util 1.2.0" must not pass for "@discordjs/util 1.2.0".
const credits = (entry) => new RegExp(`(^|[\\s,(])${escape(entry)}(?=[\\s,.;)]|$)`).test(text);
const missing = [...pageClosure(), ...installedVersions()].filter((entry) => !credits(entry));
if (missing.length > 0) {
  console.error(`${notices} does not credit:\n  ${missing.join("\n  ")}`);
  process.exitCode = 1;
}
