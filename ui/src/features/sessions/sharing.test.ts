import { beforeEach, expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { exportLaps, importSessionFile } from "./sharing";

beforeEach(() => useToasts.setState({ toasts: [] }));

it.each([
  ["en", "the session file is damaged", "The session file is damaged, so nothing was imported."],
  [
    "pt-BR",
    "the session file is damaged",
    "O arquivo de sessão está danificado; nada foi importado.",
  ],
  ["pt-BR", "not a Corvane session file", "Este não é um arquivo de sessão do Corvane."],
  ["pt-BR", "disk I/O error", "erro de leitura ou gravação no disco"],
  // A failure nobody named is shown in its own words.
  ["pt-BR", "malformed parameter: id", "malformed parameter: id"],
])("a refused session file in %s says %j as %j", async (language, refusal, shown) => {
  setSettings({ language });
  const native = fakeNativeSide({
    pick_open_path: () => "/home/max/broken.gt7session",
    read_text_file: () => "{}",
    import_session: () => {
      throw new Error(refusal);
    },
  });
  expect(await importSessionFile()).toBeNull();
  expect(native.sent("import_session")).toHaveLength(1);
  expect(useToasts.getState().toasts.map(({ text, tone }) => [text, tone])).toEqual([
    [shown, "error"],
  ]);
});

it.each([
  // The dialog answers with the file the user typed, not the one suggested.
  [{ saved: true, name: "lap3.csv" }, [["Saved: lap3.csv", "success"]]],
  [{ saved: true }, [["Saved: Corvane GT7 Spa lap 3.csv", "success"]]],
  [{ saved: false }, []],
])("a lap saved as %j says so by the name written", async (answer, toasts) => {
  setSettings({ language: "en" });
  const native = fakeNativeSide({
    export_laps: () => ({ name: "Corvane GT7 Spa lap 3.csv", content: "lap,time\n" }),
    save_text_file: () => answer,
  });
  await exportLaps("s1", "csv");
  expect(native.sent("save_text_file")).toMatchObject([
    { defaultName: "Corvane GT7 Spa lap 3.csv", ext: "csv" },
  ]);
  expect(useToasts.getState().toasts.map(({ text, tone }) => [text, tone])).toEqual(toasts);
});
