// @vitest-environment jsdom
import { expect, it } from "vitest";
import { draw, elapse, recordCanvases, settle, widget } from "../../testing/drawing";
import { receive } from "../../testing/telemetry";

const SIZE = { width: 240, height: 160 };
const MARGIN_PX = 3;
const WINDOW_MS = 5000;
const FRAME_MS = 20;

/** A throttle that tells when it was sent: one percent every 100 ms, round again after 10 s. */
const throttleAt = (ms: number) => (ms / 100) % 100;
const sentAt = (y: number, nowMs: number) => {
  const throttle = ((SIZE.height - MARGIN_PX - y) / (SIZE.height - 2 * MARGIN_PX)) * 100;
  const round = Math.floor((nowMs / 100 - throttle) / 100);
  return (round * 100 + throttle) * 100;
};

/** The points of the traces that their canvases show, where they are seen once moved. */
function seenPoints(canvases: HTMLElement[], pictures: string[]) {
  return canvases.flatMap((canvas, index) => {
    const shiftPx = Number(/translateX\((-?[\d.e-]+)px\)/.exec(canvas.style.transform)?.[1] ?? 0);
    return [...(pictures[index] ?? "").matchAll(/(?:moveTo|lineTo)\(([^,]+),([^)]+)\)/g)]
      .map(([, x, y]) => ({ x: Number(x), y: Number(y) }))
      .filter(({ x }) => x >= 0 && x <= SIZE.width)
      .map(({ x, y }) => ({ x: x + shiftPx, y }));
  });
}

/**
 * Draws a graph of one channel while `valueAt` is sent for three windows, long enough for its
 * panes to go round more than twice; answers the points seen in the view.
 */
async function traceOf(channel: string, config: object, valueAt: (ms: number) => number) {
  const pictures = recordCanvases(SIZE);
  const { all } = draw([widget("generic.graph", { config: { channels: [channel], ...config } })]);
  await settle();
  for (let sent = 0; sent < (3 * WINDOW_MS) / FRAME_MS; sent++) {
    receive({ [channel]: valueAt(performance.now()) });
    elapse(FRAME_MS);
  }
  const traces = all("canvas").slice(1);
  expect(traces).toHaveLength(2);
  return seenPoints(traces, pictures().slice(1)).filter(({ x }) => x >= 0 && x <= SIZE.width);
}

it("scrolls a trace on so that, round after round, each sample shows where it belongs", async () => {
  const config = { scale: "manual", min: 0, max: 100, window: WINDOW_MS / 1000 };
  const seen = await traceOf("inputs.throttle", config, throttleAt);
  const nowMs = performance.now();
  const pxPerMs = SIZE.width / WINDOW_MS;
  for (const { x, y } of seen) {
    const expectedX = (sentAt(y, nowMs) - (nowMs - WINDOW_MS)) * pxPerMs;
    // A sample is taken on the tick after it arrives, and the panes move by whole pixels.
    expect(Math.abs(x - expectedX)).toBeLessThan(FRAME_MS * pxPerMs + 1);
  }
  const xs = seen.map(({ x }) => x).sort((a, b) => a - b);
  const widestGap = Math.max(...xs.slice(1).map((x, index) => x - xs[index]!));
  expect(xs[0]).toBeLessThan(4);
  expect(xs.at(-1)).toBeGreaterThan(SIZE.width - 4);
  expect(widestGap).toBeLessThan(4);
});

it("draws a trace afresh when its automatic scale changes", async () => {
  // Rising all the time, so that the scale moves on every frame.
  const seen = await traceOf("suspension.fl.height", { window: WINDOW_MS / 1000 }, (ms) => ms);
  const plotHeight = SIZE.height - 2 * MARGIN_PX;

  expect(seen.length).toBeGreaterThan(10);
  for (const { x, y } of seen) {
    const expectedY = SIZE.height - MARGIN_PX - (x / SIZE.width) * plotHeight;
    expect(Math.abs(y - expectedY)).toBeLessThan(2);
  }
});
