import { CanvasSurface } from "@/charts/surface";
import { LiveElement } from "../../runtime/liveElement";

/**
 * One of two canvases that take turns along a time axis, each covering one window of it, so that
 * a picture that moves left is moved by the page and never drawn again. Give it to a canvas as
 * `ref={pane.ref}`, inside a box that clips.
 */
export class ScrollPane {
  readonly surface = new CanvasSurface();
  /** The time at the pane's left edge. */
  startMs = NaN;
  private readonly element = new LiveElement();

  readonly ref = (canvas: HTMLCanvasElement) => {
    this.element.ref(canvas);
    return this.surface.ref(canvas);
  };

  /** Places the pane for a view that begins at `viewMs`, on a whole pixel of its own. */
  place(viewMs: number, windowMs: number): void {
    const { backingWidth, size } = this.surface;
    const backingPx = Math.round(((this.startMs - viewMs) / windowMs) * backingWidth);
    const px = backingWidth > 0 ? (backingPx * size.width) / backingWidth : 0;
    this.element.style("transform", `translateX(${px}px)`);
  }

  /** Whether anything between the two times falls on the pane. */
  covers(fromMs: number, toMs: number, windowMs: number): boolean {
    return fromMs <= this.startMs + windowMs && toMs >= this.startMs;
  }
}
