import { useEffect, useEffectEvent, useRef, useState, type RefObject } from "react";
import { LayeredSurface } from "@/charts/layers";
import { ticker } from "@/telemetry/ticker";
import { useStudy, type LapStudy } from "./study";

export type StudyDrawing = (surface: LayeredSurface, study: LapStudy) => void;

/** The display frame in which a panel last drew for the first time. */
let freshDrawingAt = Number.NaN;
/** Leading panels that are still to draw for the first time. */
let leadsWaiting = 0;

function stopWaiting(waiting: RefObject<boolean>) {
  if (waiting.current) {
    waiting.current = false;
    leadsWaiting -= 1;
  }
}

/**
 * Looks at a panel's two canvases on every display frame, with no render of React: `draw` works
 * out what the panel shows now and hands each layer its keys, so that only what changed is drawn.
 * A drawing that throws fails the panel, so that its error boundary shows.
 *
 * A panel's first drawing builds every layer, which for a whole lap takes tens of milliseconds.
 * Panels take turns at it, one a display frame, so that a bench fills in over a few frames instead
 * of freezing for the sum of them. A leading panel (the bench's map) has the first turn.
 */
export function useStudyDrawing(draw: StudyDrawing, { leads = false } = {}) {
  const study = useStudy();
  const [surface] = useState(() => new LayeredSurface());
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const drawnOnce = useRef(false);
  /** Whether this panel is among the leads waiting. */
  const waiting = useRef(false);
  const drawNow = useEffectEvent((nowMs: number) => {
    if (!drawnOnce.current) {
      if (!leads && (leadsWaiting > 0 || freshDrawingAt === nowMs)) {
        return;
      }
      freshDrawingAt = nowMs;
      drawnOnce.current = true;
      stopWaiting(waiting);
    }
    draw(surface, study);
  });
  useEffect(() => {
    if (failure) {
      return;
    }
    if (leads && !drawnOnce.current && !waiting.current) {
      waiting.current = true;
      leadsWaiting += 1;
    }
    const stop = ticker.subscribe((nowMs) => {
      try {
        drawNow(nowMs);
      } catch (error) {
        setFailure({ error });
      }
    });
    return () => {
      stop();
      stopWaiting(waiting);
    };
  }, [failure, leads]);
  if (failure) {
    throw failure.error;
  }
  return surface;
}
