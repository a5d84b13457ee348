import { useEffect, useEffectEvent } from "react";

type KeyHandler = (event: KeyboardEvent) => boolean;

/** The latest first: it belongs to whatever covers the others. */
let captures: KeyHandler[] = [];

function offerKey(event: KeyboardEvent): void {
  if (captures.some((swallows) => swallows(event))) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }
}

/** While `active`, sees every key before the page does. Returning true swallows the key. */
export function useKeyCapture(onKey: KeyHandler, active = true): void {
  const handle = useEffectEvent(onKey);
  useEffect(() => {
    if (!active) {
      return;
    }
    const capture: KeyHandler = (event) => handle(event);
    captures = [capture, ...captures];
    // Adding the same listener again does nothing.
    window.addEventListener("keydown", offerKey, true);
    return () => {
      captures = captures.filter((other) => other !== capture);
    };
  }, [active]);
}
