import { useEffect, useState } from "react";
import { connectBridge, tryRequest } from "@/bridge/bridge";
import { onEvent } from "@/bridge/events";

/** Whether the game overlay window is in edit mode, as the shell tells. Always false elsewhere. */
export function useOverlayEditing(native: boolean): boolean {
  const [editing, setEditing] = useState(false);
  useEffect(() => {
    if (!native) {
      return;
    }
    let asked = true;
    void connectBridge()
      .then(() => tryRequest("overlay_state"))
      .then((state) => asked && state && setEditing(state.editing));
    const stop = onEvent("overlay", (state) => {
      asked = false;
      setEditing(state.editing);
    });
    return () => {
      asked = false;
      stop();
    };
  }, [native]);
  return editing;
}
