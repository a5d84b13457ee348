import { beforeEach, expect, test, vi } from "vitest";
import { LayeredSurface, snapToScreen, type Mark } from "./layers";
import type { CanvasSurface } from "./surface";

/** A canvas surface that counts how often it was cleared for drawing. */
function fakeSurface() {
  const context = {} as CanvasRenderingContext2D;
  return {
    size: { width: 400, height: 300 },
    begin: vi.fn((_zoom?: number, _dirty?: unknown) => context),
  };
}

function layered() {
  const [still, moving] = [fakeSurface(), fakeSurface()];
  const surface = new LayeredSurface(
    still as unknown as CanvasSurface,
    moving as unknown as CanvasSurface,
  );
  return { surface, still, moving };
}

beforeEach(() => {
  vi.stubGlobal("devicePixelRatio", 1);
});

test("the still layer is painted again only for new keys, a new size or pixel ratio, and not kept after a failed paint", () => {
  const { surface, still } = layered();
  const paint = vi.fn();
  let keys: unknown[] = [{ zoom: 1 }, 1];
  const frame = () => surface.paintStill(keys, paint);

  frame();
  frame();
  expect(paint).toHaveBeenCalledTimes(1);
  expect(still.begin).toHaveBeenCalledTimes(1);

  const changes: [string, () => void][] = [
    ["another key", () => (keys = [keys[0], 2])],
    ["another object under a key", () => (keys = [{ zoom: 1 }, 2])],
    ["a new size", () => (still.size = { width: 800, height: 300 })],
    ["another pixel ratio", () => vi.stubGlobal("devicePixelRatio", 2)],
  ];
  for (const [name, change] of changes) {
    const before = paint.mock.calls.length;
    change();
    frame();
    frame();
    expect(paint.mock.calls.length, name).toBe(before + 1);
  }

  paint.mockImplementationOnce(() => {
    throw new Error("broken");
  });
  keys = ["after"];
  expect(frame).toThrow("broken");
  frame();
  frame();
  expect(paint).toHaveBeenCalledTimes(changes.length + 3);
});

test("the moving layer draws nothing while its keys stay, and again after the still layer was painted", () => {
  const { surface, moving } = layered();
  const draw = vi.fn();
  const frame = (stillKey: unknown, clockMs: number) => {
    surface.paintStill([stillKey], () => undefined);
    surface.drawMoving([clockMs], draw);
  };

  frame("view", 0);
  // Paused: frame after frame with the same clock.
  frame("view", 0);
  frame("view", 0);
  expect(draw).toHaveBeenCalledTimes(1);
  expect(moving.begin).toHaveBeenCalledTimes(1);

  frame("view", 16);
  expect(draw).toHaveBeenCalledTimes(2);
  // The map scrolled under a paused car: the car is drawn again over the new picture.
  frame("scrolled", 16);
  expect(draw).toHaveBeenCalledTimes(3);

  surface.clear();
  expect(moving.begin).toHaveBeenCalledTimes(4);
  frame("scrolled", 16);
  expect(draw).toHaveBeenCalledTimes(4);
});

test("the moving layer clears next only the boxes its drawing named, and all after one that named none or failed", () => {
  const { surface, moving } = layered();
  const box = { x: 10, y: 20, width: 16, height: 16 };
  let clock = 0;
  const frame = (draw: Parameters<LayeredSurface["drawMoving"]>[1]) =>
    surface.drawMoving([(clock += 16)], draw);
  const dirtyOfLastBegin = () => moving.begin.mock.calls.at(-1)?.at(1);

  const marked = (_: unknown, mark: Mark) => mark(box);
  frame(marked);
  expect(dirtyOfLastBegin()).toBeUndefined();
  frame(marked);
  expect(dirtyOfLastBegin()).toEqual([box]);
  // A drawing that names nothing may have drawn anywhere.
  frame(() => undefined);
  expect(dirtyOfLastBegin()).toEqual([box]);
  frame(marked);
  expect(dirtyOfLastBegin()).toBeUndefined();
  // So may one that failed halfway.
  const failing = (context: unknown, mark: Mark) => {
    marked(context, mark);
    throw new Error("broken");
  };
  expect(() => frame(failing)).toThrow("broken");
  expect(dirtyOfLastBegin()).toEqual([box]);
  frame(marked);
  expect(dirtyOfLastBegin()).toBeUndefined();
});

test.each([
  // On a plain display a mark stands on quarter pixels; on a sharp one on quarters of its pixels,
  // up to the canvas's own limit of twice.
  [1, 10.1, 10],
  [1, 10.13, 10.25],
  [1, -3.4, -3.5],
  [2, 10.13, 10.125],
  [3, 10.13, 10.125],
])("at pixel ratio %d a mark at %d px stands at %d px", (ratio, value, expected) => {
  vi.stubGlobal("devicePixelRatio", ratio);
  expect(snapToScreen(value)).toBe(expected);
});
