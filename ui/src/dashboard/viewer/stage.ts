import { clamp } from "@/base/numbers";
import { alternateScreen } from "../document/alternate";
import { isLandscape, rectOf, scaleRect, swapped } from "../document/geometry";
import type { DashboardScreen, RectMap, Size } from "../document/types";

const MAX_STRETCH = 1.4;
/** Shapes this close to each other are not worth stretching for. */
const RATIO_TOLERANCE = 0.01;
const UNMEASURED_SCALE = 0.5;

/** A screen as it is shown in a box: drawn on `canvas`, then scaled as a whole. */
export interface Stage {
  screen: DashboardScreen;
  canvas: Size;
  /** Stretched boxes that replace the nodes' own. The text inside them keeps its shape. */
  rects?: RectMap;
  scale: number;
}

function stretchToFill(screen: DashboardScreen, canvas: Size, box: Size) {
  const ratio = box.width / box.height / (canvas.width / canvas.height);
  if (isLandscape(box) !== isLandscape(canvas) || Math.abs(ratio - 1) < RATIO_TOLERANCE) {
    return { canvas };
  }
  const factorX = clamp(ratio, 1, MAX_STRETCH);
  const factorY = clamp(1 / ratio, 1, MAX_STRETCH);
  return {
    canvas: { width: canvas.width * factorX, height: canvas.height * factorY },
    rects: new Map(
      screen.nodes.map((node) => [node.id, scaleRect(rectOf(node), factorX, factorY)]),
    ),
  };
}

export function layOutStage(
  screen: DashboardScreen,
  canvas: Size,
  box: Size,
  { adapt, fill }: { adapt: boolean; fill: boolean },
): Stage {
  if (box.width === 0 || box.height === 0) {
    return { screen, canvas, scale: UNMEASURED_SCALE };
  }
  const turned = adapt && isLandscape(box) !== isLandscape(canvas);
  const shown = turned ? alternateScreen(screen, canvas) : screen;
  const shownCanvas = turned ? swapped(canvas) : canvas;
  const fitted = fill ? stretchToFill(shown, shownCanvas, box) : { canvas: shownCanvas };
  const scale = Math.min(box.width / fitted.canvas.width, box.height / fitted.canvas.height);
  return { screen: shown, ...fitted, scale };
}
