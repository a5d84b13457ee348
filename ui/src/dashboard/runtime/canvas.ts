import { useState } from "react";
import type { Size } from "@/boxes/rect";
import { useCanvasSurface } from "@/charts/surface";
import { Cached } from "./cached";
import { useWidget } from "./context";
import { useTick } from "./tick";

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

/**
 * The unchanging part of a drawing, on a canvas of its own behind the one redrawn every frame.
 * `paint` draws it again only when the size or one of the values it is given has changed, so that
 * an ordinary frame costs nothing here. Both canvases go inside a `.w-layers` box, this one first.
 */
export function useStaticLayer<Keys extends unknown[]>(
  draw: (context: CanvasRenderingContext2D, size: Size, ...keys: Keys) => void,
) {
  const { zoom } = useWidget();
  const surface = useCanvasSurface();
  const [painted] = useState(() => new Cached<void>());
  return {
    ref: surface.ref,
    paint: (...keys: Keys) =>
      painted.get([surface.size, zoom, ...keys], () => {
        const context = surface.begin(zoom);
        if (context) {
          draw(context, surface.size, ...keys);
        }
      }),
  };
}
