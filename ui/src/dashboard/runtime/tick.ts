import { useLayoutEffect, useState } from "react";
import { useTicker } from "@/state/live";
import { useWidget } from "./context";

/**
 * Draws at `hz`, and straight after every render, so that a slow widget never shows up blank. A draw
 * that fails is handed to the nearest error boundary, which puts the widget out of the loop.
 */
export function useDrawLoop(draw: (nowMs: number) => void, hz: number): void {
  const [, fail] = useState();
  const drawOrFail = (nowMs: number) => {
    try {
      draw(nowMs);
    } catch (error) {
      fail(() => {
        throw error;
      });
    }
  };
  useTicker(drawOrFail, hz);
  useLayoutEffect(() => draw(performance.now()));
}

/** Draws at the widget's own refresh rate, but no more often than `maxHz`. */
export function useTick(draw: (nowMs: number) => void, maxHz = Infinity): void {
  useDrawLoop(draw, Math.min(useWidget().behavior.refreshHz, maxHz));
}

/** True during every other period. */
export function blinks(nowMs: number, periodMs: number): boolean {
  return Math.floor(nowMs / periodMs) % 2 === 0;
}
