import { useEffect, useEffectEvent } from "react";
import { isTyping } from "@/controls";
import type { Fullscreen } from "@/platform/fullscreen";
import { useSettings } from "@/settings/store";
import { setScreen } from "@/state/navigation";
import { screenForKey } from "./gestures";

export function useViewerKeys(screen: number, fullscreen: Fullscreen): void {
  const onKey = useEffectEvent((event: KeyboardEvent) => {
    if (
      isTyping(event) ||
      event.defaultPrevented ||
      event.ctrlKey ||
      event.metaKey ||
      event.altKey
    ) {
      return;
    }
    const chosen = screenForKey(event.key, screen, useSettings.getState().shortcuts);
    if (chosen !== null) {
      setScreen(chosen);
    } else if (event.key.toLowerCase() === "f" || (event.key === "Escape" && fullscreen.on)) {
      fullscreen.toggle();
    }
  });
  useEffect(() => {
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
