import { useEffect, useEffectEvent, useRef, useState, type RefObject } from "react";
import { LayeredSurface } from "@/charts/layers";
import { ticker } from "@/telemetry/ticker";
import { useStudy, type LapStudy } from "./study";

export type StudyDrawing = (surface: LayeredSurface, study: LapStudy) => void;

/** The display frame in which a panel last drew something new. */
let freshDrawingAt = Number.NaN;
/** Leading panels that are still to draw what is new. */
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
 * A panel's first drawing, and its first of a newly known track, builds its layers anew, which for
 * a whole lap takes tens of milliseconds. Panels take turns at those, one a display frame, so
 * that a bench fills in over a few frames instead of freezing for the sum of them. A leading
 * panel (the bench's map) has the first turn, and the minimap frames itself by it.
 */
export function useStudyDrawing(draw: StudyDrawing, { leads = false } = {}) {
  const study = useStudy();
  const [surface] = useState(() => new LayeredSurface());
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const drawnTrack = useRef<{ geometry: LapStudy["geometry"] }>(null);
  const waiting = useRef(false);
  const drawNow = useEffectEvent((nowMs: number) => {
    if (!drawnTrack.current || drawnTrack.current.geometry !== study.geometry) {
      if (!leads && (leadsWaiting > 0 || freshDrawingAt === nowMs)) {
        return;
      }
      freshDrawingAt = nowMs;
      drawnTrack.current = { geometry: study.geometry };
      stopWaiting(waiting);
    }
    draw(surface, study);
  });
  useEffect(() => {
    if (failure) {
      return;
    }
    return ticker.subscribe((nowMs) => {
      try {
        drawNow(nowMs);
      } catch (error) {
        setFailure({ error });
      }
    });
  }, [failure]);
  const geometry = study.geometry;
  useEffect(() => {
    const behind = !drawnTrack.current || drawnTrack.current.geometry !== geometry;
    if (leads && !failure && behind && !waiting.current) {
      waiting.current = true;
      leadsWaiting += 1;
    }
    return () => stopWaiting(waiting);
  }, [leads, failure, geometry]);
  if (failure) {
    throw failure.error;
  }
  return surface;
}
