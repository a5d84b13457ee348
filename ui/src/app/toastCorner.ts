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

/** How much of the boxes the covers lie on, in square pixels. */
function hiddenArea(covers: readonly Rect[], boxes: readonly Rect[]): number {
  return covers.reduce(
    (sum, cover) => sum + boxes.reduce((area, box) => area + sharedArea(cover, box), 0),
    0,
  );
}

/**
 * The first corner whose stack hides no track map, else the one that hides the least of them. A
 * driver reads the map at a glance; a notice over it hides the car.
 */
export function clearCorner(maps: readonly Rect[], stack: Rect, window: Rect): ToastCorner {
  const hidden = (corner: ToastCorner) => hiddenArea([stackAt(corner, stack, window)], maps);
  return CORNERS.reduce((best, corner) => (hidden(corner) < hidden(best) ? corner : best));
}

/** How the toasts lie over a dashboard: in a row at the window's foot, or stacked in a corner. */
export type DashboardPlace = { form: "row" } | { form: "stack"; corner: ToastCorner };

/**
 * Where the toasts hide the least of the dashboard's widgets, given where each toast of the row
 * and the stack as a whole would lie. The row goes first: it fits the band that the built-in
 * screens leave free at their foot, and a letterbox below the screen.
 */
export function dashboardPlace(
  widgets: readonly Rect[],
  row: readonly Rect[],
  stack: Rect,
  window: Rect,
): DashboardPlace {
  const hiddenByRow = hiddenArea(row, widgets);
  if (hiddenByRow === 0) {
    return { form: "row" };
  }
  const corner = clearCorner(widgets, stack, window);
  const hiddenByStack = hiddenArea([stackAt(corner, stack, window)], widgets);
  return hiddenByStack < hiddenByRow ? { form: "stack", corner } : { form: "row" };
}
