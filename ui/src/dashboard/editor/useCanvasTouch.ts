import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import type { Position } from "@/boxes/rect";
import { select } from "./operations";
import { cancelDrag, selectForMenu, type Stage } from "./canvasPointer";
import { useEditor } from "./editorState";
import {
  distance,
  LONG_PRESS_MS,
  LONG_PRESS_SLOP_PX,
  midpoint,
  pinchScroll,
  pinchZoom,
} from "./touch";

interface Pinch {
  zoom: number;
  distance: number;
  /** The canvas point under the fingers when the pinch began. */
  anchor: Position;
}

interface Pan {
  pointerId: number;
  from: Position;
  scroll: Position;
}

interface Held {
  /** A canvas point, and the point of the screen that it must come to lie under. */
  anchor: Position;
  middle: Position;
}

/** Scrolls the canvas area so that the held canvas point lies under the fingers again. */
function holdUnderFingers(
  element: HTMLElement | null,
  stage: Stage,
  held: { current: Held | null },
): void {
  if (!held.current || !element) {
    return;
  }
  const { anchor, middle } = held.current;
  held.current = null;
  const bounds = element.getBoundingClientRect();
  const stageAt = stage.origin();
  const stageOffset = {
    x: stageAt.x - bounds.left + element.scrollLeft,
    y: stageAt.y - bounds.top + element.scrollTop,
  };
  const areaAt = { x: bounds.left, y: bounds.top };
  const scroll = pinchScroll(anchor, stage.scale, middle, areaAt, stageOffset);
  element.scrollTo(scroll.x, scroll.y);
}

const at = (event: PointerEvent): Position => ({ x: event.clientX, y: event.clientY });

export interface CanvasTouch {
  press(event: PointerEvent, onHandle?: boolean): boolean;
  fingersDown(): boolean;
}

/**
 * Fingers and pens on the canvas. Returns what the stage calls on a press: true when the press was
 * taken for a gesture and must not start a drag.
 */
export function useCanvasTouch(
  area: RefObject<HTMLElement | null>,
  stage: Stage,
  openMenu: (at: Position) => void,
): CanvasTouch {
  const fingers = useRef(new Map<number, Position>());
  const pinch = useRef<Pinch | null>(null);
  const pan = useRef<Pan | null>(null);
  const longPress = useRef<{ timer: ReturnType<typeof setTimeout>; at: Position } | null>(null);
  const latestStage = useRef(stage);
  latestStage.current = stage;
  const held = useRef<Held | null>(null);

  // After every drawing: a pinch that changed the zoom places the canvas under the fingers.
  useLayoutEffect(() => holdUnderFingers(area.current, latestStage.current, held));

  function stopLongPress() {
    if (longPress.current) {
      clearTimeout(longPress.current.timer);
      longPress.current = null;
    }
  }

  useEffect(() => {
    const move = (event: PointerEvent) => {
      if (!fingers.current.has(event.pointerId) && event.pointerType !== "pen") {
        return;
      }
      fingers.current.set(event.pointerId, at(event));
      if (longPress.current && distance(longPress.current.at, at(event)) > LONG_PRESS_SLOP_PX) {
        stopLongPress();
      }
      const element = area.current;
      const [first, second] = [...fingers.current.values()];
      if (pinch.current && first && second && element) {
        const zoom = pinchZoom(pinch.current.zoom, pinch.current.distance, distance(first, second));
        held.current = { anchor: pinch.current.anchor, middle: midpoint(first, second) };
        if (zoom === latestStage.current.scale) {
          holdUnderFingers(element, latestStage.current, held);
        } else {
          // The stage is measured once it is drawn at the new zoom.
          useEditor.setState({ zoom });
        }
      } else if (pan.current?.pointerId === event.pointerId && element) {
        const { from, scroll } = pan.current;
        element.scrollTo(scroll.x - (event.clientX - from.x), scroll.y - (event.clientY - from.y));
      }
    };
    const end = (event: PointerEvent) => {
      fingers.current.delete(event.pointerId);
      stopLongPress();
      if (fingers.current.size < 2) {
        pinch.current = null;
      }
      if (pan.current?.pointerId === event.pointerId) {
        pan.current = null;
      }
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", end);
    window.addEventListener("pointercancel", end);
    return () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", end);
      window.removeEventListener("pointercancel", end);
      stopLongPress();
    };
  }, [area]);

  function startPinch() {
    const [first, second] = [...fingers.current.values()];
    const { scale, origin } = latestStage.current;
    if (!first || !second) {
      return;
    }
    stopLongPress();
    cancelDrag();
    pan.current = null;
    const middle = midpoint(first, second);
    const stageAt = origin();
    pinch.current = {
      zoom: scale,
      distance: distance(first, second),
      anchor: { x: (middle.x - stageAt.x) / scale, y: (middle.y - stageAt.y) / scale },
    };
  }

  /** `onHandle` for a press on a resize handle, which lies over the stage rather than in it. */
  function press(event: PointerEvent, onHandle = false): boolean {
    if (event.pointerType === "mouse") {
      return false;
    }
    if (event.pointerType === "touch") {
      fingers.current.set(event.pointerId, at(event));
      if (fingers.current.size === 2) {
        startPinch();
        return true;
      }
      if (fingers.current.size > 2) {
        return true;
      }
    }
    const target = event.target;
    const opensAt = at(event);
    longPress.current = {
      at: opensAt,
      timer: setTimeout(() => {
        longPress.current = null;
        if (!pinch.current) {
          cancelDrag();
          pan.current = null;
          selectForMenu(target);
          openMenu(opensAt);
        }
      }, LONG_PRESS_MS),
    };
    const onWidget =
      onHandle || (target instanceof Element && target.closest("[data-node-id]") !== null);
    const element = area.current;
    if (event.pointerType === "touch" && !onWidget && element) {
      select([]);
      pan.current = {
        pointerId: event.pointerId,
        from: opensAt,
        scroll: { x: element.scrollLeft, y: element.scrollTop },
      };
      return true;
    }
    return false;
  }

  return { press, fingersDown: () => fingers.current.size > 0 };
}
