import { expect, test } from "vitest";
import { ReplayClock } from "./clock";
import { manualFrames } from "./testing/manualFrames";

test("plays at its rate, caps a long frame, stops at the end and starts over from there", () => {
  const frames = manualFrames();
  const clock = new ReplayClock(frames);
  clock.reset(92_000, 91_000);
  clock.setRate(2);
  clock.toggle();
  frames.at(0);
  frames.at(16);
  expect(clock.get().clockMs).toBe(91_032);
  frames.at(5_000); // a hidden window: at most 100 ms count
  expect(clock.get().clockMs).toBe(91_232);
  for (let now = 5_016; clock.get().playing; now += 16) {
    frames.at(now);
  }
  expect(clock.get()).toMatchObject({ clockMs: 92_000, playing: false });

  clock.seek(91_999.5);
  clock.toggle();
  expect(clock.get()).toMatchObject({ clockMs: 0, playing: true });
});

test.each([
  [1, false, 10_250],
  [1, true, 12_000],
  [-1, false, 9_750],
  [-1, true, 8_000],
])("a step %d (long: %s) pauses and lands on %d", (direction, long, expected) => {
  const clock = new ReplayClock(manualFrames());
  clock.reset(90_000, 10_000);
  clock.toggle();
  clock.step(direction as 1 | -1, long);
  expect(clock.get()).toMatchObject({ clockMs: expected, playing: false });
});

test("steps stay within the lap", () => {
  const clock = new ReplayClock(manualFrames());
  clock.reset(1_000, 100);
  clock.step(-1, true);
  expect(clock.get().clockMs).toBe(0);
  clock.step(1, true);
  expect(clock.get().clockMs).toBe(1_000);
});
