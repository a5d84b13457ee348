import type { Position, Size } from "@/boxes/rect";

/** A menu keeps this far inside the window. */
export const MENU_MARGIN_PX = 8;

/** Where a menu of `size` opened at `at` goes so that it stays inside `window`. */
export function placeMenu(at: Position, size: Size, window: Size): Position {
  const height = Math.min(size.height, window.height - 2 * MENU_MARGIN_PX);
  return {
    x: Math.max(MENU_MARGIN_PX, Math.min(at.x, window.width - MENU_MARGIN_PX - size.width)),
    y: Math.max(MENU_MARGIN_PX, Math.min(at.y, window.height - MENU_MARGIN_PX - height)),
  };
}
