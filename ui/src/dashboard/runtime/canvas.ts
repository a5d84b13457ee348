import { useState } from "react";
import type { Size } from "@/boxes/rect";
import { useCanvasSurface } from "@/charts/surface";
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

function sameKeys(keys: readonly unknown[], others: readonly unknown[]): boolean {
  if (keys.length !== others.length) {
    return false;
  }
  for (let index = 0; index < keys.length; index++) {
    if (!Object.is(keys[index], others[index])) {
      return false;
    }
  }
  return true;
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
  // Asked on every frame, so compared in place rather than through a list of keys.
  const [painted] = useState(() => ({
    size: null as Size | null,
    zoom: NaN,
    keys: [] as unknown[],
  }));
  return {
    ref: surface.ref,
    paint: (...keys: Keys) => {
      if (painted.size === surface.size && painted.zoom === zoom && sameKeys(keys, painted.keys)) {
        return;
      }
      Object.assign(painted, { size: surface.size, zoom, keys });
      const context = surface.begin(zoom);
      if (context) {
        draw(context, surface.size, ...keys);
      }
    },
  };
}
