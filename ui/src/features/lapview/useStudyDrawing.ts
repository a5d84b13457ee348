import { useEffect, useEffectEvent, useState } from "react";
import type { Size } from "@/boxes/rect";
import { useCanvasSurface } from "@/charts/surface";
import { ticker } from "@/telemetry/ticker";
import { useStudy, type LapStudy } from "./study";

export type StudyDrawing = (context: CanvasRenderingContext2D, size: Size, study: LapStudy) => void;

/**
 * Draws a panel's canvas on every display frame from the lap view's state, with no render of
 * React. A drawing that throws fails the panel, so that its error boundary shows.
 */
export function useStudyDrawing(draw: StudyDrawing) {
  const study = useStudy();
  const surface = useCanvasSurface();
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const drawNow = useEffectEvent(() => {
    const context = surface.begin();
    if (context) {
      draw(context, surface.size, study);
    }
  });
  useEffect(() => {
    if (failure) {
      return;
    }
    return ticker.subscribe(() => {
      try {
        drawNow();
      } catch (error) {
        setFailure({ error });
      }
    });
  }, [failure]);
  if (failure) {
    throw failure.error;
  }
  return surface;
}
