import react from "@vitejs/plugin-react";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import type { BuildSettings } from "./src/buildSettings.ts";
import { preloadSharedScripts, sharedScriptChunks } from "./sharedScripts.ts";

const UNSET: BuildSettings = {
  version: "0.0.0",
  onlineService: "",
  webSite: "",
  updateServer: "",
  relay: "",
  gt7TracksUrl: "",
  worldTracksUrl: "",
  supportLink: "",
};

/** CMake writes the build settings to a file and names it in the environment. */
function readBuildSettings(): BuildSettings {
  const path = process.env.CORVANE_BUILD_SETTINGS;
  return path ? { ...UNSET, ...JSON.parse(readFileSync(path, "utf8")) } : UNSET;
}

export default defineConfig({
  plugins: [react(), preloadSharedScripts()],
  define: { __BUILD_SETTINGS__: JSON.stringify(readBuildSettings()) },
  resolve: { alias: { "@": fileURLToPath(new URL("src", import.meta.url)) } },
  // The telemetry registry is about 165 kB of JSON in the shared script: as a string that
  // `JSON.parse` reads it costs the page less to parse and run than the same object as script.
  json: { stringify: true, namedExports: false },
  build: {
    outDir: process.env.CORVANE_UI_OUT || "dist",
    emptyOutDir: true,
    target: ["es2022", "safari16"],
    // The page is served from memory, so one large script costs no download.
    chunkSizeWarningLimit: 1500,
    reportCompressedSize: false,
    rolldownOptions: { output: { codeSplitting: sharedScriptChunks } },
  },
  test: {
    include: ["**/*.test.{ts,tsx}"],
    maxWorkers: process.env.CI ? undefined : 3,
    restoreMocks: true,
    unstubGlobals: true,
    // Lets Testing Library unmount what a test rendered; tests still import what they use.
    globals: true,
  },
});
