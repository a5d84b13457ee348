import type { Position } from "./rect";

export interface DragListener {
  /** `offset` is from the press, in canvas units. */
  move(offset: Position, event: PointerEvent): void;
  /** The pointer was released, or else the drag was cancelled. */
  end?(released: boolean): void;
}

/**
 * Follows the pointer of a press wherever it goes. Nothing moves until it has gone `thresholdPx`
 * on screen. Returns the function that cancels the drag.
 */
export function followDrag(
  press: Pick<PointerEvent, "pointerId" | "clientX" | "clientY">,
  listener: DragListener,
  { scale = 1, thresholdPx = 0 } = {},
): () => void {
  const { pointerId, clientX, clientY } = press;
  const listening = new AbortController();
  let moving = false;

  function listen(type: `pointer${"move" | "up" | "cancel"}`, act: (event: PointerEvent) => void) {
    window.addEventListener(type, (event) => event.pointerId === pointerId && act(event), {
      signal: listening.signal,
    });
  }

  function end(released: boolean) {
    if (!listening.signal.aborted) {
      listening.abort();
      listener.end?.(released);
    }
  }

  listen("pointermove", (event) => {
    const [x, y] = [event.clientX - clientX, event.clientY - clientY];
    moving ||= Math.hypot(x, y) >= thresholdPx;
    if (moving) {
      listener.move({ x: x / scale, y: y / scale }, event);
    }
  });
  listen("pointerup", () => end(true));
  listen("pointercancel", () => end(false));
  return () => end(false);
}
