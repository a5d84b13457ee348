import { useState } from "react";
import type { Rect, Size } from "@/boxes/rect";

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

  /**
   * Clears the canvas for drawing in layout pixels; null while it is too small to draw on. With
   * `dirty`, boxes in layout pixels that hold all that the last drawing left, only they are
   * cleared, unless the canvas changed since: clearing a whole canvas costs far more than a few
   * small boxes of it.
   */
  begin(zoom = 1, dirty?: readonly Rect[]): CanvasRenderingContext2D | null {
    const { canvas, size } = this;
    const context = Math.min(size.width, size.height) >= MIN_SIDE_PX && canvas?.getContext("2d");
    if (!canvas || !context) {
      return null;
    }
    const ratio = backingRatio(size, devicePixelRatio * zoom);
    const width = Math.ceil(size.width * ratio);
    const height = Math.ceil(size.height * ratio);
    const kept = canvas.width === width && canvas.height === height && this.begunFor === size;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const scaleX = width / size.width;
    const scaleY = height / size.height;
    if (kept && dirty) {
      // In whole pixels of the canvas, and one beyond, so that no edge is left half cleared.
      context.setTransform(1, 0, 0, 1, 0, 0);
      for (const box of dirty) {
        const left = Math.floor(box.x * scaleX) - 1;
        const top = Math.floor(box.y * scaleY) - 1;
        const right = Math.ceil((box.x + box.width) * scaleX) + 1;
        const bottom = Math.ceil((box.y + box.height) * scaleY) + 1;
        context.clearRect(left, top, right - left, bottom - top);
      }
      context.setTransform(scaleX, 0, 0, scaleY, 0, 0);
    } else {
      context.setTransform(scaleX, 0, 0, scaleY, 0, 0);
      context.clearRect(0, 0, size.width, size.height);
    }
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
