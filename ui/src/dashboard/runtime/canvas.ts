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
