import { useEffect, useRef, type RefObject } from "react";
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

const at = (event: PointerEvent): Position => ({ x: event.clientX, y: event.clientY });

/**
 * Fingers and pens on the canvas. Returns what the stage calls on a press: true when the press was
 * taken for a gesture and must not start a drag.
 */
export function useCanvasTouch(
  area: RefObject<HTMLElement | null>,
  stage: Stage,
  openMenu: (at: Position) => void,
): { press(event: PointerEvent): boolean; fingersDown(): boolean } {
  const fingers = useRef(new Map<number, Position>());
  const pinch = useRef<Pinch | null>(null);
  const pan = useRef<Pan | null>(null);
  const longPress = useRef<{ timer: ReturnType<typeof setTimeout>; at: Position } | null>(null);
  const latestStage = useRef(stage);
  latestStage.current = stage;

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
        useEditor.setState({ zoom });
        const bounds = element.getBoundingClientRect();
        const scroll = pinchScroll(
          pinch.current.anchor,
          zoom,
          midpoint(first, second),
          {
            x: bounds.left,
            y: bounds.top,
          },
          { x: 0, y: 0 },
        );
        element.scrollTo(scroll.x, scroll.y);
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

  function press(event: PointerEvent): boolean {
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
    const onWidget = target instanceof Element && target.closest("[data-node-id]") !== null;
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
