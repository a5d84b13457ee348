import type { Rect } from "@/boxes/rect";
import { CanvasSurface, MAX_PIXEL_RATIO } from "./surface";

/** A mark moved by less than this share of a display pixel looks the same. */
const STEPS_PER_PIXEL = 4;

/**
 * `value`, in layout pixels, on the nearest quarter of a display pixel. Moving marks are drawn
 * there and keyed by it, so that the moving layer is drawn again only once a mark has moved on
 * screen: a car that crosses the whole map in a minute moves a pixel every few frames.
 */
export function snapToScreen(value: number): number {
  const steps = STEPS_PER_PIXEL * Math.min(MAX_PIXEL_RATIO, devicePixelRatio);
  return Math.round(value * steps) / steps;
}

export function snapPoint([x, y]: readonly [number, number]): [number, number] {
  return [snapToScreen(x), snapToScreen(y)];
}

type Keys = readonly unknown[];

/** Names a box, in layout pixels, that a drawing of the moving layer drew in. */
export type Mark = (box: Rect) => void;

/** The box that a mark of `reach` pixels around (x, y) may paint. */
export function around(x: number, y: number, reach: number): Rect {
  return { x: x - reach, y: y - reach, width: 2 * reach, height: 2 * reach };
}

const same = (known: Keys | null, keys: Keys) =>
  known !== null &&
  known.length === keys.length &&
  known.every((key, index) => Object.is(key, keys[index]));

/**
 * Two canvases stacked in one place. The still one holds what stays while the view stays (a track,
 * the laps' lines, a chart's curves) and is painted again only when its keys change; the moving one
 * over it holds the few things that follow the replay and is drawn again only when its own keys
 * change or the still one was painted. A paused view in which nothing changed draws nothing.
 */
export class LayeredSurface {
  readonly still: CanvasSurface;
  readonly moving: CanvasSurface;
  private stillKeys: Keys | null = null;
  private movingKeys: Keys | null = null;
  /** Where the moving canvas holds drawing; null: anywhere. */
  private movingBoxes: Rect[] | null = null;

  constructor(still = new CanvasSurface(), moving = new CanvasSurface()) {
    this.still = still;
    this.moving = moving;
  }

  /** Both canvases fill the same box; the observers of both report in the same frame. */
  get size() {
    return this.moving.size;
  }

  /**
   * Paints the still canvas when `keys`, the canvas's size or the display's pixel ratio differ
   * from the last paint. A paint that throws is not kept: the next frame paints again.
   */
  paintStill(keys: Keys, paint: (context: CanvasRenderingContext2D) => void): void {
    const wanted = [this.still.size, devicePixelRatio, ...keys];
    if (same(this.stillKeys, wanted)) {
      return;
    }
    this.stillKeys = null;
    this.movingKeys = null;
    const context = this.still.begin();
    if (context) {
      paint(context);
      this.stillKeys = wanted;
    }
  }

  /**
   * Draws the moving canvas afresh when `keys` differ, or the still canvas was just painted.
   * `draw` names with `mark` each box it draws in, and the next drawing clears only those boxes:
   * it must name all it draws, or nothing, which clears the whole canvas the next time.
   */
  drawMoving(keys: Keys, draw: (context: CanvasRenderingContext2D, mark: Mark) => void): void {
    const wanted = [this.moving.size, devicePixelRatio, ...keys];
    if (same(this.movingKeys, wanted)) {
      return;
    }
    this.movingKeys = null;
    const dirty = this.movingBoxes;
    this.movingBoxes = null;
    const context = this.moving.begin(1, dirty ?? undefined);
    if (context) {
      const boxes: Rect[] = [];
      draw(context, (box) => boxes.push(box));
      this.movingKeys = wanted;
      this.movingBoxes = boxes.length > 0 ? boxes : null;
    }
  }

  /** Leaves both canvases empty: a panel with nothing to show at its size. */
  clear(): void {
    const nothing = () => undefined;
    this.paintStill([LayeredSurface], nothing);
    this.drawMoving([LayeredSurface], nothing);
  }
}
