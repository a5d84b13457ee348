import { useEffect, useEffectEvent } from "react";

/** While `active`, sees every key before the page does. Returning true swallows the key. */
export function useKeyCapture(onKey: (event: KeyboardEvent) => boolean, active = true): void {
  const handle = useEffectEvent(onKey);
  useEffect(() => {
    if (!active) {
      return;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (handle(event)) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [active]);
}
