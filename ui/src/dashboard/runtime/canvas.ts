import { useState } from "react";
import type { Size } from "../document/types";
import { useWidget } from "./context";
import { useTick } from "./tick";

const MAX_PIXEL_RATIO = 2;
const MIN_SIDE_PX = 2;

/** A canvas whose size comes from an observer, so that drawing never forces a layout. */
export class CanvasSurface {
  /** A new object whenever the size changes. */
  size: Size = { width: 0, height: 0 };
  private canvas: HTMLCanvasElement | null = null;

  readonly ref = (canvas: HTMLCanvasElement) => {
    this.canvas = canvas;
    const observer = new ResizeObserver(() => {
      this.size = { width: canvas.clientWidth, height: canvas.clientHeight };
    });
    observer.observe(canvas);
    return () => observer.disconnect();
  };

  /** Clears the canvas for drawing in layout pixels; null while it is too small to draw on. */
  begin(zoom: number): CanvasRenderingContext2D | null {
    const { canvas, size } = this;
    const context = Math.min(size.width, size.height) >= MIN_SIDE_PX && canvas?.getContext("2d");
    if (!canvas || !context) {
      return null;
    }
    const ratio = Math.min(MAX_PIXEL_RATIO, devicePixelRatio * zoom);
    const width = Math.ceil(size.width * ratio);
    const height = Math.ceil(size.height * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.setTransform(width / size.width, 0, 0, height / size.height, 0, 0);
    context.clearRect(0, 0, size.width, size.height);
    context.lineCap = "round";
    context.lineJoin = "round";
    return context;
  }
}

export function useCanvasSurface(): CanvasSurface {
  return useState(() => new CanvasSurface())[0];
}

/** Redraws a canvas on the widget's tick. Answers the `ref` for a `<canvas className="w-canvas">`. */
export function useCanvas(
  draw: (context: CanvasRenderingContext2D, size: Size, nowMs: number) => void,
  maxHz?: number,
) {
  const { zoom } = useWidget();
  const surface = useCanvasSurface();
  useTick((nowMs) => {
    const context = surface.begin(zoom);
    if (context) {
      draw(context, surface.size, nowMs);
    }
  }, maxHz);
  return surface.ref;
}

export function strokeLine(
  context: CanvasRenderingContext2D,
  color: string,
  fromX: number,
  fromY: number,
  toX: number,
  toY: number,
  width = 1,
): void {
  context.strokeStyle = color;
  context.lineWidth = width;
  context.beginPath();
  context.moveTo(fromX, fromY);
  context.lineTo(toX, toY);
  context.stroke();
}

export interface Dot {
  radius: number;
  fill?: string;
  outline?: string;
  outlineWidth?: number;
}

export function drawDot(
  context: CanvasRenderingContext2D,
  x: number,
  y: number,
  { radius, fill, outline, outlineWidth = 1 }: Dot,
): void {
  context.beginPath();
  context.arc(x, y, Math.max(0, radius), 0, 2 * Math.PI);
  if (fill) {
    context.fillStyle = fill;
    context.fill();
  }
  if (outline) {
    context.strokeStyle = outline;
    context.lineWidth = outlineWidth;
    context.stroke();
  }
}

/** Text centred on the point, or starting or ending there. */
export function drawText(
  context: CanvasRenderingContext2D,
  text: string,
  x: number,
  y: number,
  { sizePx, color, align = "center" }: { sizePx: number; color: string; align?: CanvasTextAlign },
): void {
  context.font = `700 ${Math.round(sizePx)}px "Barlow Condensed", Inter, sans-serif`;
  context.textAlign = align;
  context.textBaseline = "middle";
  context.fillStyle = color;
  context.fillText(text, x, y);
}
