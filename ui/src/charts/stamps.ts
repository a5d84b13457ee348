/**
 * Small marks that move on every frame (a car with its letter, a dot), drawn once into an image
 * for each quarter-pixel phase at which they can stand and afterwards only copied. A canvas takes
 * far longer to draw text and round shapes than to copy a few pixels, and a copy placed on whole
 * display pixels is the very picture that drawing the mark there would have given.
 */
import type { Rect } from "@/boxes/rect";
import { around } from "./layers";

/** Marks stand at quarter pixels of the display. */
const PHASES = 4;
/** A few marks in a few colours at a few ratios; beyond this the set starts again. */
const MAX_IMAGES = 256;

type Draw = (context: CanvasRenderingContext2D) => void;

export class Stamps {
  private readonly images = new Map<string, HTMLCanvasElement | null>();

  /** `reachPx`: how far from its centre, in layout pixels, a mark may paint. */
  constructor(private readonly reachPx: number) {
    // A letter drawn before its font arrived would keep the fallback's shape.
    globalThis.document?.fonts?.addEventListener?.("loadingdone", () => this.images.clear());
  }

  /**
   * Puts the mark that `draw` paints around (0, 0) with centre (x, y), in the context's layout
   * pixels. `key` names what `draw` paints: the same key must always paint the same. Answers the
   * box the mark may have painted.
   */
  stamp(context: CanvasRenderingContext2D, key: string, x: number, y: number, draw: Draw): Rect {
    const { a: scaleX, d: scaleY, e: offsetX, f: offsetY } = context.getTransform();
    const [deviceX, deviceY] = [x * scaleX + offsetX, y * scaleY + offsetY];
    const [wholeX, wholeY] = [Math.floor(deviceX), Math.floor(deviceY)];
    const phaseX = Math.round((deviceX - wholeX) * PHASES) / PHASES;
    const phaseY = Math.round((deviceY - wholeY) * PHASES) / PHASES;
    const image = this.image(`${key}|${scaleX}|${scaleY}|${phaseX}|${phaseY}`, draw, {
      scaleX,
      scaleY,
      phaseX,
      phaseY,
    });
    if (!image) {
      context.save();
      context.translate(x, y);
      draw(context);
      context.restore();
      return around(x, y, this.reachPx);
    }
    const padX = this.pad(scaleX);
    const padY = this.pad(scaleY);
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(image, wholeX - padX, wholeY - padY);
    context.restore();
    return around(x, y, this.reachPx);
  }

  private pad(scale: number): number {
    return Math.ceil(this.reachPx * scale) + 1;
  }

  private image(
    name: string,
    draw: Draw,
    at: { scaleX: number; scaleY: number; phaseX: number; phaseY: number },
  ): HTMLCanvasElement | null {
    const known = this.images.get(name);
    if (known !== undefined) {
      return known;
    }
    if (this.images.size >= MAX_IMAGES) {
      this.images.clear();
    }
    const canvas = document.createElement("canvas");
    const [padX, padY] = [this.pad(at.scaleX), this.pad(at.scaleY)];
    canvas.width = 2 * padX + 1;
    canvas.height = 2 * padY + 1;
    const context = canvas.getContext("2d");
    if (context) {
      context.setTransform(at.scaleX, 0, 0, at.scaleY, padX + at.phaseX, padY + at.phaseY);
      context.lineCap = "round";
      context.lineJoin = "round";
      draw(context);
    }
    this.images.set(name, context ? canvas : null);
    return context ? canvas : null;
  }
}
