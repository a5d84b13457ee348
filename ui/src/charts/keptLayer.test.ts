import { expect, test, vi } from "vitest";
import { KeptLayer } from "./keptLayer";

/** Just enough of a canvas and its context to see what is drawn where. */
function fakeCanvas(width: number, height: number) {
  const canvas = { width, height } as HTMLCanvasElement;
  const context = {
    canvas,
    lineCap: "round",
    lineJoin: "round",
    getTransform: () => ({ a: 2, b: 0, c: 0, d: 2, e: 0, f: 0 }),
    setTransform: vi.fn(),
    clearRect: vi.fn(),
    save: vi.fn(),
    restore: vi.fn(),
    drawImage: vi.fn(),
  };
  canvas.getContext = (() => context) as never;
  return { canvas, context: context as unknown as CanvasRenderingContext2D & typeof context };
}

test("the layer is painted again only for a new key or a new canvas size, and a failed paint is not kept", () => {
  const image = fakeCanvas(0, 0);
  const layer = new KeptLayer(() => image.canvas);
  const screen = fakeCanvas(400, 300);
  const paint = vi.fn();
  const frame = (key: string) => layer.draw(screen.context, key, paint);

  frame("view 1");
  frame("view 1");
  expect(paint).toHaveBeenCalledTimes(1);
  expect([image.canvas.width, image.canvas.height]).toEqual([400, 300]);
  expect(screen.context.drawImage).toHaveBeenCalledTimes(2);

  frame("view 2");
  expect(paint).toHaveBeenCalledTimes(2);
  screen.canvas.width = 800;
  frame("view 2");
  expect(paint).toHaveBeenCalledTimes(3);
  expect(image.canvas.width).toBe(800);

  paint.mockImplementationOnce(() => {
    throw new Error("broken");
  });
  expect(() => frame("view 3")).toThrow("broken");
  frame("view 3");
  expect(paint).toHaveBeenCalledTimes(5);
});
