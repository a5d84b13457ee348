import { describe, expect, it } from "vitest";
import { documentOf, node } from "../testing/documents";
import {
  DASHBOARD_FILE_SUFFIX,
  dashboardFileText,
  fileNameOf,
  readDashboardFile,
  screenFileText,
  withImportedScreen,
} from "./exchange";

const doc = documentOf(node("a", { x: 100, y: 40, width: 200, height: 100 }));

it.each([
  ["My GT3 / Night", "dashboard", "My_GT3_Night.kelvra7.json"],
  ["Interlagos — São Paulo", "dashboard", "Interlagos_São_Paulo.kelvra7.json"],
  ["///", "dashboard", "dashboard.kelvra7.json"],
])("names the file of %j", (name, fallback, expected) => {
  expect(fileNameOf(name, DASHBOARD_FILE_SUFFIX, fallback)).toBe(expected);
});

it("reads a dashboard of the first form, one screen per layout", () => {
  const old = { name: "Old", layouts: { Race: [{ id: "a", type: "gear.large" }], Pit: [] } };
  const read = readDashboardFile(JSON.stringify(old), []);
  expect(read?.screens.map(({ name }) => name).slice(0, 2)).toEqual(["Race", "Pit"]);
  expect(read?.screens[0]?.nodes).toHaveLength(1);
});

it("reads back the dashboard it exported", () => {
  const read = readDashboardFile(dashboardFileText(doc), []);
  expect({ ...read, updatedAt: 0 }).toEqual(doc);
});

describe("importing a screen", () => {
  it("stretches it from the file's canvas to the document's, keeping the screen's id", () => {
    const small = { ...doc, canvas: { width: 1280, height: 720 } };
    const imported = withImportedScreen(documentOf(), 2, screenFileText(small, 0)!);
    expect(imported?.screens[2]).toMatchObject({
      id: "screen-2",
      nodes: [{ x: 150, y: 60, width: 300, height: 150 }],
    });
  });

  it.each(["{]", "null", '{"kind":"gt7-dashboard-screen"}', JSON.stringify(doc)])(
    "refuses %s and changes nothing",
    (text) => {
      expect(withImportedScreen(doc, 0, text)).toBeNull();
    },
  );
});

it.each([
  "{]",
  "null",
  "42",
  '{"schemaVersion":2,"screens":[]}',
  '{"schemaVersion":1}',
  '{"foo":1}',
  '{"layouts":{}}',
  JSON.stringify({ kind: "gt7-dashboard-screen", screen: { name: "Race", nodes: [] } }),
])("refuses the dashboard file %s", (text) => {
  expect(readDashboardFile(text, [])).toBeNull();
});
