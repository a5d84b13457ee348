import { afterEach, expect, test } from "vitest";
import { setSettings } from "@/settings/store";
import { NATIVE_TEXTS, nativeErrorText } from "./nativeErrors";
import { TEXTS } from "./tables";
import { nativeSources } from "./testing/nativeSources";

afterEach(() => setSettings({ language: "en" }));

test.each([
  ["session not found", "Essa sessão não está mais no seu histórico."],
  ["invalid track file: missing field `points`", "Este não é um arquivo de pista legível."],
  ["unsupported track schema 7", "Este arquivo de pista é de uma versão mais nova do app."],
  ["setup library limit reached (200)", "a biblioteca de acertos chegou ao limite (200)"],
  [
    "cannot find the relay relay.example:4433",
    "não foi possível encontrar o relay relay.example:4433",
  ],
  // A reason from the system is translated in its place, and a file name is kept as it is.
  [
    "could not read recordings/timed out.gt7: No space left on device (os error 28)",
    "não foi possível ler recordings/timed out.gt7: não há mais espaço no disco (erro 28 do sistema)",
  ],
  [
    "cannot open the connection: cannot open the UDP port 4433: Address already in use (os error 98)",
    "não foi possível abrir a conexão: não foi possível abrir a porta UDP 4433: o endereço já está em uso (erro 98 do sistema)",
  ],
  // The nearest form wins over a wider one that would take the same text.
  [
    "cannot open the connection: this build has no peer link",
    "não foi possível abrir a conexão: esta versão do app não tem a ligação entre aparelhos",
  ],
  ["Unknown error 4242 (os error 4242)", "Unknown error 4242 (erro 4242 do sistema)"],
  ["missing id", "missing id"],
  ["toString", "toString"],
])("the native failure %j reads in Portuguese as %j", (native, shown) => {
  setSettings({ language: "pt-BR" });
  expect(nativeErrorText(new Error(native))).toBe(shown);
});

test("in English a native failure reads as it came, whatever its parts", () => {
  const native = "cannot open the UDP port 4433: No space left on device (os error 28)";
  expect(nativeErrorText(native)).toBe(native);
});

// A native text reworded without the table would fall back to English unnoticed.
test("every native text the table names is still written so in the native sources", () => {
  const sources = nativeSources();
  const format = (native: string) => `"${native.replace(/\{\w+\}/g, "{}")}"`;
  const missing = Object.keys(NATIVE_TEXTS).filter(
    (native) => !sources.some((source) => source.includes(format(native))),
  );
  expect(missing).toEqual([]);
});

test("a translation fills only the parts its native text has", () => {
  const names = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map(([, name]) => name);
  const unfilled = Object.entries(NATIVE_TEXTS).flatMap(([native, key]) =>
    names(TEXTS["pt-BR"][key])
      .filter((name) => !names(native).includes(name))
      .map((name) => `${key}: {${name}}`),
  );
  expect(unfilled).toEqual([]);
});
