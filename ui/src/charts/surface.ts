import { useState } from "react";
import type { Size } from "@/boxes/rect";

export const MAX_PIXEL_RATIO = 2;
const MIN_SIDE_PX = 2;
// A backing store beyond this costs far more memory than any display can show of it; a larger
// canvas is drawn at a lower resolution instead.
export const MAX_BACKING_PIXELS = 4096 * 4096;

/** The backing store's scale: sharp on the display, but never above its limit in pixels. */
export function backingRatio(size: Size, pixelRatio: number): number {
  const ratio = Math.min(MAX_PIXEL_RATIO, pixelRatio);
  const limit = Math.sqrt(MAX_BACKING_PIXELS / (size.width * size.height));
  return Math.min(ratio, limit);
}

/** A canvas whose size comes from an observer, so that drawing never forces a layout. */
export class CanvasSurface {
  /** A new object whenever the size changes. */
  size: Size = { width: 0, height: 0 };
  private canvas: HTMLCanvasElement | null = null;
  private begunFor: Size | null = null;

  constructor(private readonly onResize?: () => void) {}

  readonly ref = (canvas: HTMLCanvasElement) => {
    this.canvas = canvas;
    const observer = new ResizeObserver(() => {
      const [width, height] = [canvas.clientWidth, canvas.clientHeight];
      // The observer also reports changes below a pixel, which leave the layout size as it was.
      if (width !== this.size.width || height !== this.size.height) {
        this.size = { width, height };
        this.onResize?.();
      }
    });
    observer.observe(canvas);
    return () => observer.disconnect();
  };

  /** The width of the drawing in the canvas's own pixels; 0 until `begin` for the current size. */
  get backingWidth(): number {
    return (this.begunFor === this.size && this.canvas?.width) || 0;
  }

  /** Clears the canvas for drawing in layout pixels; null while it is too small to draw on. */
  begin(zoom = 1): CanvasRenderingContext2D | null {
    const { canvas, size } = this;
    const context = Math.min(size.width, size.height) >= MIN_SIDE_PX && canvas?.getContext("2d");
    if (!canvas || !context) {
      return null;
    }
    const ratio = backingRatio(size, devicePixelRatio * zoom);
    const width = Math.ceil(size.width * ratio);
    const height = Math.ceil(size.height * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.setTransform(width / size.width, 0, 0, height / size.height, 0, 0);
    context.clearRect(0, 0, size.width, size.height);
    this.begunFor = size;
    context.lineCap = "round";
    context.lineJoin = "round";
    return context;
  }

  /** The context as the last `begin` left it, to draw more; null when `begin` is due. */
  resume(): CanvasRenderingContext2D | null {
    return (this.backingWidth > 0 && this.canvas?.getContext("2d")) || null;
  }
}

export function useCanvasSurface(): CanvasSurface {
  return useState(() => new CanvasSurface())[0];
}
