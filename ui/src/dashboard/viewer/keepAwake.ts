import { currentBridge, tryRequest } from "@/bridge/bridge";
import { isPhone } from "@/platform/device";

/** Answers how to let go again. A browser may refuse; then the display simply sleeps as usual. */
function holdDisplay(): () => void {
  if (!currentBridge().native) {
    const lock = navigator.wakeLock?.request("screen").catch(() => undefined);
    return () => void lock?.then((held) => held?.release());
  }
  const ask = (on: boolean) => {
    void tryRequest("keep_awake", { on });
    if (isPhone()) {
      void tryRequest("set_immersive", { on });
    }
  };
  ask(true);
  return () => ask(false);
}

/** Nobody touches the computer during a race, so its display must be kept on. Returns how to stop. */
export function keepAwake(): () => void {
  let release = holdDisplay();
  // The system drops the hold while the page is hidden.
  const renew = () => {
    if (document.visibilityState === "visible") {
      release = holdDisplay();
    }
  };
  document.addEventListener("visibilitychange", renew);
  return () => {
    document.removeEventListener("visibilitychange", renew);
    release();
  };
}
