import { useEffect, useEffectEvent, useState } from "react";
import { LayeredSurface } from "@/charts/layers";
import { ticker } from "@/telemetry/ticker";
import { useStudy, type LapStudy } from "./study";

export type StudyDrawing = (surface: LayeredSurface, study: LapStudy) => void;

/**
 * Looks at a panel's two canvases on every display frame, with no render of React: `draw` works
 * out what the panel shows now and hands each layer its keys, so that only what changed is drawn.
 * A drawing that throws fails the panel, so that its error boundary shows.
 */
export function useStudyDrawing(draw: StudyDrawing) {
  const study = useStudy();
  const [surface] = useState(() => new LayeredSurface());
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const drawNow = useEffectEvent(() => draw(surface, study));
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
