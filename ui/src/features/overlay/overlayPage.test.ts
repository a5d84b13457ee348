import { expect, test } from "vitest";
import { GROUP_TYPE } from "@/dashboard/document/types";
import { documentOf, node } from "@/dashboard/testing/documents";
import { backgroundScale, fitCanvas, overlayStage, readOverlayPlace } from "./overlayPage";

test.each([
  ["?overlay=1&screen=6", false, 3, 5],
  ["?overlay=1&screen=1", false, 3, 0],
  ["?overlay=1&screen=7", false, 2, 2],
  ["?overlay=1&screen=2.5", false, 9, 3],
  ["?overlay=1", false, -1, 0],
  ["?overlay=1&phone", false, 1, 1],
  ["?overlay=1&screen=6", true, 0, 4],
  ["", true, 2, 4],
])("%j (game overlay: %s, last screen %d) shows screen index %d", (search, native, last, index) => {
  const doc = documentOf();
  const stage = overlayStage(doc, readOverlayPlace(search, native), last);
  expect(stage?.screen).toBe(doc.screens[index]);
  expect(stage?.canvas).toEqual({ width: 1920, height: 1080 });
});

test("only the phone overlay outside the shell is styled for a phone", () => {
  expect(readOverlayPlace("?overlay=1&phone", false).phone).toBe(true);
  expect(readOverlayPlace("?overlay=1&phone", true).phone).toBe(false);
});

const grouped = () => {
  const doc = documentOf(
    node("outer", { type: GROUP_TYPE, x: 0, y: 0, width: 1900, height: 1000 }),
    node("inner", { type: GROUP_TYPE, parentId: "outer", x: 0, y: 0, width: 10, height: 10 }),
    node("a", { parentId: "outer", x: 300.4, y: 200, width: 100, height: 50 }),
    node("b", { parentId: "inner", x: 500, y: 400, width: 80.2, height: 60 }),
    node("alone", { x: 10, y: 10 }),
    node("empty", { type: GROUP_TYPE }),
  );
  doc.screens[0]!.alt = { a: { x: 1, y: 1, width: 1, height: 1 } };
  doc.screens[2]!.nodes = [node("elsewhere", { x: 50, y: 60, width: 20, height: 30 })];
  return doc;
};

test("a group's widget address shows its members cropped to their common box", () => {
  const stage = overlayStage(grouped(), readOverlayPlace("?overlay=1&widget=outer", false), 0);
  expect(stage?.canvas).toEqual({ width: 280, height: 260 });
  expect(stage?.screen.alt).toBeUndefined();
  expect(stage?.screen.nodes.map(({ id, x, y }) => [id, Math.round(x), y])).toEqual([
    ["outer", -300, -200],
    ["inner", -300, -200],
    ["a", 0, 0],
    ["b", 200, 200],
  ]);
});

test.each([
  ["?overlay=1&screen=1&widget=elsewhere", { width: 20, height: 30 }],
  ["?overlay=1&widget=alone", { width: 100, height: 100 }],
  ["?overlay=1&widget=empty", null],
  ["?overlay=1&widget=nobody", null],
  [`?overlay=1&widget=${"x".repeat(201)}`, { width: 1920, height: 1080 }],
])("%j shows a canvas of %j", (search, canvas) => {
  const stage = overlayStage(grouped(), readOverlayPlace(search, false), 0);
  expect(stage?.canvas ?? null).toEqual(canvas);
});

test.each([
  [0.55, 0.55],
  [-1, 0],
  [3, 1],
  [Number.NaN, 1],
  ["0.5", 1],
])("a background opacity of %j draws at %d", (setting, scale) => {
  expect(backgroundScale(setting)).toBe(scale);
});

test("the canvas is scaled whole into the window and centred", () => {
  expect(fitCanvas({ width: 1920, height: 1080 }, { width: 1600, height: 1000 })).toEqual({
    scale: 1600 / 1920,
    left: 0,
    top: 50,
  });
});
