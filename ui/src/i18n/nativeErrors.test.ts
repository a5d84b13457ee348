import { afterEach, expect, test } from "vitest";
import { setSettings } from "@/settings/store";
import { nativeErrorText } from "./nativeErrors";

afterEach(() => setSettings({ language: "en" }));

test.each([
  ["session not found", "Essa sessão não está mais no seu histórico."],
  ["this lap has no detailed data", "Esta volta não tem dados detalhados."],
  ["invalid track file: missing field `points`", "Este não é um arquivo de pista legível."],
  ["unsupported track schema 7", "Este arquivo de pista é de uma versão mais nova do app."],
  ["the session file is damaged", "O arquivo de sessão está danificado; nada foi importado."],
  ["disk I/O error", "disk I/O error"],
  ["toString", "toString"],
])("the native failure %j reads in Portuguese as %j", (native, shown) => {
  setSettings({ language: "pt-BR" });
  expect(nativeErrorText(new Error(native))).toBe(shown);
});
