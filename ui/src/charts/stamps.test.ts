// @vitest-environment jsdom
import { afterEach, expect, test, vi } from "vitest";
import { Stamps } from "./stamps";

afterEach(() => vi.restoreAllMocks());

/** A context with the given transform that notes where images are put and how marks are drawn. */
function fakeContext(transform: { a: number; d: number; e: number; f: number }) {
  const calls = {
    setTransform: [] as number[][],
    drawImage: [] as [HTMLCanvasElement, number, number][],
  };
  const context = {
    getTransform: () => transform,
    save() {},
    restore() {},
    translate() {},
    setTransform: (...values: number[]) => calls.setTransform.push(values),
    drawImage: (image: HTMLCanvasElement, x: number, y: number) =>
      calls.drawImage.push([image, x, y]),
  };
  return { context: context as unknown as CanvasRenderingContext2D, calls };
}

test.each([
  // layout point, transform, where its centre lands in display pixels
  [[10.3, 20.6], { a: 1, d: 1, e: 0, f: 0 }, [10.25, 20.5]],
  [[10.3, 20.6], { a: 2, d: 2, e: 0, f: 0 }, [20.5, 41.25]],
  [[10.3, 20.6], { a: 1.5, d: 1.5, e: 3, f: 0 }, [18.5, 31]],
  [[-4.9, 7.99], { a: 1, d: 1, e: 0, f: 0 }, [-5, 8]],
])(
  "a mark stamped at %o under %o is copied to whole pixels with its centre at %o",
  ([x, y], transform, [centreX, centreY]) => {
    const images: { canvas: HTMLCanvasElement; transform: number[] }[] = [];
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (
      this: HTMLCanvasElement,
    ) {
      return {
        setTransform: (...values: number[]) => images.push({ canvas: this, transform: values }),
      } as unknown as CanvasRenderingContext2D;
    } as unknown as typeof HTMLCanvasElement.prototype.getContext);
    const { context, calls } = fakeContext(transform);
    const draw = vi.fn();
    new Stamps(10).stamp(context, "car", x ?? 0, y ?? 0, draw);

    expect(draw).toHaveBeenCalledTimes(1);
    const [image] = images;
    const [copy] = calls.drawImage;
    expect(copy?.[0]).toBe(image?.canvas);
    // Copied without scaling or a share of a pixel...
    expect(calls.setTransform).toEqual([[1, 0, 0, 1, 0, 0]]);
    expect(Number.isInteger(copy?.[1]) && Number.isInteger(copy?.[2])).toBe(true);
    // ...from an image drawn at the context's scale, the mark's centre where it belongs.
    const [scaleX, , , scaleY, inImageX, inImageY] = image?.transform ?? [];
    expect([scaleX, scaleY]).toEqual([transform.a, transform.d]);
    expect((copy?.[1] ?? 0) + (inImageX ?? 0)).toBeCloseTo(centreX ?? 0, 9);
    expect((copy?.[2] ?? 0) + (inImageY ?? 0)).toBeCloseTo(centreY ?? 0, 9);
  },
);

test("a mark's image is drawn once for its key and phase, again for another of either, and after fonts arrived", () => {
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
    () => ({ setTransform() {} }) as unknown as CanvasRenderingContext2D,
  );
  const fonts = new EventTarget();
  Object.defineProperty(document, "fonts", { value: fonts, configurable: true });
  const { context, calls } = fakeContext({ a: 1, d: 1, e: 0, f: 0 });
  const stamps = new Stamps(10);
  const [red, blue] = [vi.fn(), vi.fn()];

  stamps.stamp(context, "red", 10, 10, red);
  stamps.stamp(context, "red", 31, 52.05, red);
  expect(red).toHaveBeenCalledTimes(1);
  stamps.stamp(context, "red", 10.5, 10, red);
  expect(red).toHaveBeenCalledTimes(2);
  stamps.stamp(context, "blue", 10, 10, blue);
  expect(blue).toHaveBeenCalledTimes(1);

  const [first, second, third, fourth] = calls.drawImage.map(([image]) => image);
  expect(second).toBe(first);
  expect(third).not.toBe(first);
  expect(fourth).not.toBe(first);

  fonts.dispatchEvent(new Event("loadingdone"));
  stamps.stamp(context, "red", 10, 10, red);
  expect(red).toHaveBeenCalledTimes(3);
});
