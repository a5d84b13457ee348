#!/usr/bin/env node
// oldest_node_test.mjs
//
// Fails unless the oldest Node.js that the set-up takes, the one that package.json's engines name
// and the one that the Discord transport's install takes are one version, and unless every npm
// package installed on this machine accepts that version: npm warns of each one that does not, and
// the transport would run on a Node.js that its own packages disown.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import semver from "semver";

const root = fileURLToPath(new URL("..", import.meta.url));
const read = (path) => readFileSync(join(root, path), "utf8");

let failures = 0;
function fail(message) {
  console.log(`FAILED: ${message}`);
  failures += 1;
}

/** The first group of `pattern` in `text`, or a failure that names what was looked for. */
function found(text, pattern, what) {
  const match = pattern.exec(text);
  if (!match) {
    fail(`${what} is not where this test looks for it (${pattern})`);
  }
  return match?.[1];
}

const setUp = found(
  read("scripts/setup.sh"),
  /^readonly oldest_node=(\S+)$/m,
  "the set-up's oldest",
);
const install = found(
  read("discord/CMakeLists.txt"),
  /^set\(oldest_node (\S+)\)$/m,
  "the install's oldest",
);
const manifest = JSON.parse(read("package.json"));
const lock = JSON.parse(read("package-lock.json"));
const engines = manifest.engines?.node ?? "";

if (setUp) {
  if (semver.minVersion(engines)?.version !== setUp || !engines.startsWith(">=")) {
    fail(`package.json asks for Node.js "${engines}", the set-up for ${setUp} or later`);
  }
  if (install && semver.coerce(install)?.version !== setUp) {
    fail(`the transport's install takes Node.js ${install}, the set-up ${setUp}`);
  }
  if (lock.packages[""]?.engines?.node !== engines) {
    fail(`package-lock.json names "${lock.packages[""]?.engines?.node}" as package.json's engines`);
  }
}

// The lock names also the optional packages built for other machines, which npm skips and whose
// engines it never checks: what counts is what is there.
let installed = 0;
for (const [path, entry] of Object.entries(lock.packages)) {
  if (!existsSync(join(root, path, "package.json"))) {
    continue;
  }
  installed += 1;
  const range = entry.engines?.node;
  if (setUp && typeof range === "string" && !semver.satisfies(setUp, range)) {
    fail(`${path || "package.json"} ${entry.version ?? ""} asks for Node.js "${range}"`);
  }
}
if (!existsSync(join(root, "node_modules/@discordjs/voice/package.json"))) {
  fail(`the npm packages are not installed (${installed} of package-lock.json's are)`);
}

if (failures === 0) {
  console.log(`oldest Node.js: ${setUp}, which every installed package accepts`);
}
process.exitCode = failures === 0 ? 0 : 1;
