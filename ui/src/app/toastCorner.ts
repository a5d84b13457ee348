/** Where the toasts stack: the bottom right, unless a track map lies there. */
export type ToastCorner = "bottom-right" | "bottom-left" | "top-right" | "top-left";

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** In the order they are tried. */
const CORNERS: readonly ToastCorner[] = ["bottom-right", "bottom-left", "top-right", "top-left"];

const EDGE_PX = 16;

function stackAt(corner: ToastCorner, stack: Rect, window: Rect): Rect {
  const left = corner.endsWith("right") ? window.width - EDGE_PX - stack.width : EDGE_PX;
  const top = corner.startsWith("bottom") ? window.height - EDGE_PX - stack.height : EDGE_PX;
  return { left, top, width: stack.width, height: stack.height };
}

function sharedArea(a: Rect, b: Rect): number {
  const across = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
  const down = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
  return Math.max(0, across) * Math.max(0, down);
}

/**
 * The first corner whose stack hides no track map, else the one that hides the least of them. A
 * driver reads the map at a glance; a notice over it hides the car.
 */
export function clearCorner(maps: readonly Rect[], stack: Rect, window: Rect): ToastCorner {
  const hidden = (corner: ToastCorner) => {
    const box = stackAt(corner, stack, window);
    return maps.reduce((sum, map) => sum + sharedArea(box, map), 0);
  };
  return CORNERS.reduce((best, corner) => (hidden(corner) < hidden(best) ? corner : best));
}
