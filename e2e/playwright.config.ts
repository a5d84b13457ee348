import { defineConfig } from "@playwright/test";
import { existsSync } from "node:fs";
import { delimiter, join } from "node:path";

/** Debian's own Chromium: nothing is downloaded for the tests. */
const chromium = (process.env.PATH ?? "")
  .split(delimiter)
  .map((folder) => join(folder, "chromium"))
  .find(existsSync);

// Playwright turns colour on in its workers with FORCE_COLOR, and Node warns in each one that
// also finds NO_COLOR. A run asked for without colour gets it from the runner instead.
if (process.env.NO_COLOR !== undefined) {
  process.env.FORCE_COLOR = "0";
  delete process.env.NO_COLOR;
}

export default defineConfig({
  projects: [
    { name: "browser", testDir: "browser" },
    // The real program has fixed ports and draws without a graphics card, so one runs at a time.
    { name: "window", testDir: "window", workers: 1 },
  ],
  fullyParallel: true,
  workers: process.env.CI ? 4 : 2,
  forbidOnly: Boolean(process.env.CI),
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: "list",
  use: {
    viewport: { width: 1440, height: 900 },
    locale: "en-US",
    screenshot: "only-on-failure",
    launchOptions: { executablePath: chromium },
  },
});
