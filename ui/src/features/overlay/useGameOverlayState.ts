import { useEffect, useState } from "react";
import { connectBridge, tryRequest } from "@/bridge/bridge";
import type { GameOverlayState } from "@/bridge/methods/overlay";
import { onEvent } from "@/bridge/events";

const HIDDEN: GameOverlayState = { shown: false, editing: false };

/**
 * The game overlay window's state, as the shell tells: asked once, then taken from each `overlay`
 * event. Hidden while `enabled` is false, or until the shell has answered.
 */
export function useGameOverlayState(enabled: boolean): GameOverlayState {
  const [state, setState] = useState(HIDDEN);
  useEffect(() => {
    if (!enabled) {
      return;
    }
    let asked = true;
    void connectBridge()
      .then(() => tryRequest("overlay_state"))
      .then((answer) => asked && answer && setState(answer));
    const stop = onEvent("overlay", (pushed) => {
      asked = false;
      setState(pushed);
    });
    return () => {
      asked = false;
      stop();
    };
  }, [enabled]);
  return state;
}
