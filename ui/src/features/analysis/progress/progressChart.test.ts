import { expect, it } from "vitest";
import { chartLayout } from "./progressChart";

it("keeps a margin of at least 1 around equal values", () => {
  const layout = chartLayout([
    { timeMs: 0, value: 90_000 },
    { timeMs: 10, value: 90_000 },
  ])!;
  expect([layout.bottom, layout.top]).toEqual([89_999, 90_001]);
  expect(layout.pieces[0]!.map((dot) => dot.y)).toEqual([110, 110]);
});

it("breaks the line at a session without a value", () => {
  const layout = chartLayout([
    { timeMs: 0, value: 91_000 },
    { timeMs: 1, value: 90_500 },
    { timeMs: 2, value: null },
    { timeMs: 3, value: 90_000 },
  ])!;
  expect(layout.pieces.map((piece) => piece.map((dot) => dot.index))).toEqual([[0, 1], [3]]);
  expect(layout.pieces[0]![0]!.x).toBe(16);
  expect(layout.pieces[1]![0]!.x).toBe(584);
});

it("spreads sessions of one moment by their order, and draws nothing without values", () => {
  const layout = chartLayout([
    { timeMs: 5, value: 1 },
    { timeMs: 5, value: 2 },
    { timeMs: 5, value: Number.NaN },
  ])!;
  expect(layout.pieces[0]!.map((dot) => dot.x)).toEqual([16, 300]);
  expect(chartLayout([{ timeMs: 0, value: null }])).toBeNull();
});
