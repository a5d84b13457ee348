import { afterEach, expect, test, vi } from "vitest";
import { backingRatio, CanvasSurface, MAX_BACKING_PIXELS } from "./surface";

afterEach(() => vi.unstubAllGlobals());

test.each([
  // A widget of normal size is drawn at the display's own resolution, up to twice.
  [{ width: 400, height: 300 }, 1.5, 1.5],
  [{ width: 400, height: 300 }, 3, 2],
  // A canvas-sized widget on the largest canvas keeps within the limit, even on a sharp display.
  [{ width: 7680, height: 4320 }, 2, Math.sqrt(MAX_BACKING_PIXELS / (7680 * 4320))],
  [{ width: 3840, height: 2160 }, 1, 1],
])("a %o canvas at pixel ratio %d is backed at %d", (size, pixelRatio, expected) => {
  const ratio = backingRatio(size, pixelRatio);
  expect(ratio).toBeCloseTo(expected, 6);
  expect(Math.ceil(size.width * ratio) * Math.ceil(size.height * ratio)).toBeLessThanOrEqual(
    MAX_BACKING_PIXELS + size.width + size.height,
  );
});

test("after a drawing only the boxes it named are cleared, in whole pixels around them, unless the canvas changed", () => {
  vi.stubGlobal("devicePixelRatio", 2);
  let report: () => void = () => undefined;
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(callback: () => void) {
        report = callback;
      }
      observe() {}
      disconnect() {}
    },
  );
  const clears: number[][] = [];
  let transform: number[] = [];
  const context = {
    setTransform: (...values: number[]) => (transform = values),
    clearRect: (...box: number[]) => clears.push([...box, transform[0] ?? NaN]),
  };
  const canvas = {
    clientWidth: 100,
    clientHeight: 50,
    width: 0,
    height: 0,
    getContext: () => context,
  };
  const surface = new CanvasSurface();
  surface.ref(canvas as unknown as HTMLCanvasElement);
  report();
  const dirty = [{ x: 10.3, y: 5, width: 4, height: 2.2 }];

  // The first drawing clears everything, in layout pixels.
  surface.begin(1, dirty);
  expect(clears.splice(0)).toEqual([[0, 0, 100, 50, 2]]);
  // Then only the box, in the canvas's own pixels: 20.6..28.6 and 10..14.4, widened.
  surface.begin(1, dirty);
  expect(clears.splice(0)).toEqual([[19, 9, 11, 7, 1]]);
  expect(transform).toEqual([2, 0, 0, 2, 0, 0]);
  // Without boxes, or once the canvas has another size, all of it again.
  surface.begin();
  expect(clears.splice(0)).toEqual([[0, 0, 100, 50, 2]]);
  canvas.clientWidth = 120;
  report();
  surface.begin(1, dirty);
  expect(clears.splice(0)).toEqual([[0, 0, 120, 50, 2]]);
});
