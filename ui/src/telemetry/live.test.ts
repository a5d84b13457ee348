import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { LiveTelemetryStore } from "./live";
import { RenderTicker } from "./ticker";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const frame = (v: (number | null)[]) => ({ seq: 1, t: 0, cap: 4, source: 1, v });

test("a frame changes only the channels it carries", () => {
  const store = new LiveTelemetryStore();
  store.applyFrame(frame(Array(300).fill(7)));
  store.applyFrame(frame([1, null]));
  expect([0, 1, 2, 257, 258].map((index) => store.read(index))).toEqual([1, NaN, 7, 7, NaN]);
});

test("samples stand in for missing values only while no data arrives", () => {
  const store = new LiveTelemetryStore();
  store.setPlaceholders(true);
  store.applyFrame(frame([]));
  vi.advanceTimersByTime(1500);
  expect([store.hasData, store.readId("vehicle.speed")]).toEqual([true, NaN]);
  vi.advanceTimersByTime(1);
  expect([store.hasData, store.readId("vehicle.speed")]).toEqual([false, 58.3]);
  expect(store.text("vehicle.category")).toBe("GR3");
});

/** A display that refreshes `hertz` times; calling the result plays one second of it. */
function fakeDisplay(hertz: number) {
  let waiting: FrameRequestCallback | undefined;
  vi.stubGlobal(
    "requestAnimationFrame",
    (callback: FrameRequestCallback) => ((waiting = callback), 1),
  );
  vi.stubGlobal("cancelAnimationFrame", () => (waiting = undefined));
  return () => {
    for (let refresh = 0; refresh < hertz; refresh++) {
      waiting?.((refresh * 1000) / hertz);
    }
    return { stillRunning: waiting !== undefined };
  };
}

test.each([
  { hertz: 60, cap: 60, rate: 60, draws: 60 },
  { hertz: 60, cap: 30, rate: 60, draws: 30 },
  { hertz: 60, cap: 60, rate: 10, draws: 10 },
  { hertz: 144, cap: 120, rate: 60, draws: 144 },
  { hertz: 120, cap: NaN, rate: 60, draws: 60 },
])("at $hertz Hz with cap $cap, rate $rate draws $draws times", ({ hertz, cap, rate, draws }) => {
  const playSecond = fakeDisplay(hertz);
  const ticker = new RenderTicker();
  const draw = vi.fn();
  ticker.setRate(cap);
  ticker.subscribe(draw, rate);
  playSecond();
  expect(draw).toHaveBeenCalledTimes(draws);
});

test("the ticker outlives a subscriber that throws, and rests after the last one", () => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  const playSecond = fakeDisplay(2);
  const ticker = new RenderTicker();
  const draw = vi.fn();
  const stops = [
    ticker.subscribe(() => {
      throw new Error("broken widget");
    }),
    ticker.subscribe(draw),
  ];
  playSecond();
  expect(draw).toHaveBeenCalledTimes(2);
  stops.forEach((stop) => stop());
  expect(playSecond().stillRunning).toBe(false);
});

test("a subscriber that another one ends during a tick is not drawn in it", () => {
  const playSecond = fakeDisplay(1);
  const ticker = new RenderTicker();
  const later = vi.fn();
  const stops: (() => void)[] = [];
  ticker.subscribe(() => stops.forEach((stop) => stop()));
  stops.push(ticker.subscribe(later));
  playSecond();
  expect(later).not.toHaveBeenCalled();
});
