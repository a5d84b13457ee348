import { expect, it } from "vitest";
import { TimeSeries } from "./timeSeries";

function recorded(method: "push" | "pushThinning", xs: number[]) {
  const samples = new TimeSeries(1, 4);
  xs.forEach((x) => samples[method](x, () => x * 10));
  return Array.from({ length: samples.length }, (_, sample) => samples.value(0, sample) / 10);
}

it.each([
  ["drops the oldest sample of a time window", "push", [1, 2, 3, 4, 5, 6], [3, 4, 5, 6]],
  [
    "keeps the start of a lap at half the resolution",
    "pushThinning",
    [1, 2, 3, 4, 5, 6, 7],
    [1, 3, 5, 7],
  ],
  ["forgets what a rewind takes back", "pushThinning", [1, 2, 3, 1.5], [1, 1.5]],
] as const)("%s", (_, method, xs, kept) => {
  expect(recorded(method, [...xs])).toEqual(kept);
});

it("finds a series' extent from a sample on, once the ring has wrapped", () => {
  const samples = new TimeSeries(1, 4);
  [6, 1, 5, 2, 3, 4].forEach((x) => samples.push(x, () => x));
  const extent = (first: number) => {
    const span = { min: NaN, max: NaN };
    samples.extent(0, first, span);
    return span;
  };
  expect([0, 1, 3, 4].map(extent)).toEqual([
    { min: 2, max: 5 },
    { min: 2, max: 4 },
    { min: 4, max: 4 },
    { min: Infinity, max: -Infinity },
  ]);
});
