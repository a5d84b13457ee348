/** The user's grid, which every editor shares. */
import { useSettings } from "@/settings/store";
import type { Position } from "./rect";

const LONG_NUDGE = 10;

const ARROWS: Partial<Record<string, Position>> = {
  ArrowLeft: { x: -1, y: 0 },
  ArrowRight: { x: 1, y: 0 },
  ArrowUp: { x: 0, y: -1 },
  ArrowDown: { x: 0, y: 1 },
};

/** The size of the grid that boxes snap to: 0 while snapping is off. */
export function snapGrid(): number {
  const { snap, gridSize } = useSettings.getState().editor;
  return snap ? gridSize : 0;
}

/** How far an arrow key moves a box; null for any other key. */
export function nudgeOf({ key, shiftKey }: KeyboardEvent): Position | null {
  const arrow = ARROWS[key];
  const step = shiftKey ? 2 * snapGrid() || LONG_NUDGE : 1;
  return arrow ? { x: arrow.x * step, y: arrow.y * step } : null;
}
