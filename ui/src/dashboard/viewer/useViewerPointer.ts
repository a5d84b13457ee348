import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type PointerEvent,
  type SyntheticEvent,
} from "react";
import { setScreen } from "@/state/navigation";
import { screenAfter, swipeStep, type Touch } from "./gestures";

const SHOWN_AFTER_MOVE_MS = 2200;
const SHOWN_AFTER_TAP_MS = 4000;

function isOnControls({ target }: SyntheticEvent): boolean {
  return target instanceof Element && target.closest(".viewer-panel, .modal-backdrop") !== null;
}

/** Swipes change the screen; a moving mouse or a tap brings up the controls for a while. */
export function useViewerPointer(screen: number) {
  const [controlsShown, setControlsShown] = useState(true);
  const hideTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  /** Where the finger came down, until its gesture turns out to be a swipe. */
  const touch = useRef<Touch | null>(null);

  const showFor = useCallback((durationMs: number) => {
    setControlsShown(true);
    clearTimeout(hideTimer.current);
    hideTimer.current = setTimeout(() => setControlsShown(false), durationMs);
  }, []);

  useEffect(() => {
    showFor(SHOWN_AFTER_MOVE_MS);
    return () => clearTimeout(hideTimer.current);
  }, [showFor]);

  const handlers = {
    onPointerMove(event: PointerEvent) {
      if (event.pointerType === "mouse") {
        showFor(SHOWN_AFTER_MOVE_MS);
      }
    },
    onPointerDown(event: PointerEvent) {
      touch.current = event.pointerType === "mouse" ? null : event.nativeEvent;
    },
    onPointerUp(event: PointerEvent) {
      const step =
        touch.current && !isOnControls(event) ? swipeStep(touch.current, event, innerWidth) : 0;
      if (step !== 0) {
        touch.current = null;
        setScreen(screenAfter(screen, step));
      }
    },
    onClick(event: SyntheticEvent) {
      if (!touch.current || isOnControls(event)) {
        return;
      }
      if (controlsShown) {
        setControlsShown(false);
      } else {
        showFor(SHOWN_AFTER_TAP_MS);
      }
    },
  };
  return { controlsShown, handlers };
}
