import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import { defineConfig, globalIgnores } from "eslint/config";
import typescript from "typescript-eslint";

/** The lower layers of the page know no feature: features register hooks with them. */
const noFeatures = {
  group: ["@/features/*", "@/app/*", "**/features/*", "**/app/*"],
  message: "Lower layers import no feature; let the feature register a hook.",
};

export default defineConfig(
  globalIgnores(["*", "!ui/", "!e2e/", "!discord/", "ui/dist/"]),
  {
    files: ["discord/**/*.mjs"],
    extends: [js.configs.recommended],
    languageOptions: {
      globals: {
        process: "readonly",
        Buffer: "readonly",
        setTimeout: "readonly",
        clearTimeout: "readonly",
      },
    },
    rules: { curly: "error", eqeqeq: ["error", "always", { null: "ignore" }] },
  },
  {
    files: ["{ui,e2e}/**/*.{ts,tsx}"],
    extends: [js.configs.recommended, typescript.configs.strict],
    plugins: { "react-hooks": reactHooks },
    rules: {
      curly: "error",
      eqeqeq: ["error", "always", { null: "ignore" }],
      "no-console": "error",
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/consistent-type-imports": "error",
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", ignoreRestSiblings: true },
      ],
    },
  },
  {
    files: ["ui/src/{bridge,telemetry,i18n,controls,dashboard/document}/**/*.{ts,tsx}"],
    rules: { "no-restricted-imports": ["error", { patterns: [noFeatures] }] },
  },
  {
    // Every method is declared in its family file, wherever else the page or its tests live.
    files: ["{ui/src,e2e}/**/*.{ts,tsx}"],
    ignores: ["ui/src/bridge/methods/**"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "TSModuleDeclaration[id.value=/(^|\\/)methods$/]",
          message: "Declare the method in its family file under ui/src/bridge/methods.",
        },
      ],
    },
  },
  {
    files: ["**/*.test.{ts,tsx}", "e2e/**/*.ts"],
    rules: { "@typescript-eslint/no-non-null-assertion": "off" },
  },
);
