import { useLayoutEffect } from "react";
import { useTicker } from "@/state/live";
import { useWidget } from "./context";

/** Draws at `hz`, and straight after every render, so that a slow widget never shows up blank. */
export function useDrawLoop(draw: (nowMs: number) => void, hz: number): void {
  useTicker(draw, hz);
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
