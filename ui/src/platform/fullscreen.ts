import { useEffect, useState } from "react";
import { currentBridge, request, tryRequest } from "@/bridge/bridge";
import { useSettings } from "@/settings/store";

export async function isFullscreen(): Promise<boolean> {
  return currentBridge().native
    ? (await tryRequest("is_fullscreen")) === true
    : Boolean(document.fullscreenElement);
}

/** On the monitor and in the style of the user's settings. Rejects when the system refuses. */
export async function setFullscreen(fullscreen: boolean): Promise<void> {
  if (currentBridge().native) {
    const { fullscreenMonitor: monitor, fullscreenStyle } = useSettings.getState();
    const borderless = fullscreenStyle === "borderless";
    await request("set_fullscreen", { fullscreen, monitor, borderless });
  } else if (fullscreen) {
    await document.documentElement.requestFullscreen();
  } else if (document.fullscreenElement) {
    await document.exitFullscreen();
  }
}

export interface Fullscreen {
  on: boolean;
  toggle(): void;
}

/** For a fullscreen button. When the system refuses, the last known state stays. */
export function useFullscreen(): Fullscreen {
  const [on, setOn] = useState(false);
  useEffect(() => {
    // One question at a time: a window being resized reports many sizes in a row.
    let asking = false;
    let askAgain = false;
    const refresh = () => {
      if (asking) {
        askAgain = true;
        return;
      }
      asking = true;
      void isFullscreen()
        .then(setOn)
        .finally(() => {
          asking = false;
          if (askAgain) {
            askAgain = false;
            refresh();
          }
        });
    };
    refresh();
    // The shell's full screen sends no event to the page, but it always resizes the window.
    document.addEventListener("fullscreenchange", refresh);
    window.addEventListener("resize", refresh);
    return () => {
      document.removeEventListener("fullscreenchange", refresh);
      window.removeEventListener("resize", refresh);
    };
  }, []);
  const toggle = () =>
    void setFullscreen(!on).then(
      () => setOn(!on),
      () => undefined,
    );
  return { on, toggle };
}
