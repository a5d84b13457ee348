import { expect, test, vi } from "vitest";
import { loadInterfaceFonts } from "./interfaceFonts";

test("every weight of the interface's own families is loaded once, and no other family", () => {
  const faces = [
    { family: "Inter", weight: "400" },
    { family: '"Inter"', weight: "400" },
    { family: "Inter", weight: "600" },
    { family: '"Barlow Condensed"', weight: "700" },
    { family: "Oswald", weight: "500" },
  ];
  const load = vi.fn((_font: string) => Promise.reject(new Error("no such face")));
  const fonts = {
    forEach: (visit: (face: { family: string; weight: string }) => void) => faces.forEach(visit),
    load,
  };
  loadInterfaceFonts(fonts as unknown as FontFaceSet);
  expect(load.mock.calls.map(([font]) => font)).toEqual([
    '400 1em "Inter"',
    '600 1em "Inter"',
    '700 1em "Barlow Condensed"',
  ]);
});
