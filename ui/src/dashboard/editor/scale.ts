import type { Size } from "@/boxes/rect";
import type { Zoom } from "./editorState";

const FIT_MARGIN_PX = 48;
const MIN_FIT_SCALE = 0.05;
/** Until the canvas area has been measured. */
const UNMEASURED_SCALE = 0.5;

export const ZOOM_STEPS = [0.25, 0.5, 0.75, 1, 1.5, 2] as const;

export function canvasScale(zoom: Zoom, canvas: Size, area: Size): number {
  if (zoom !== "fit") {
    return zoom;
  }
  if (area.width === 0 || area.height === 0) {
    return UNMEASURED_SCALE;
  }
  return Math.max(
    MIN_FIT_SCALE,
    Math.min(
      (area.width - FIT_MARGIN_PX) / canvas.width,
      (area.height - FIT_MARGIN_PX) / canvas.height,
    ),
  );
}
