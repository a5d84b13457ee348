import { useEffect, useEffectEvent, type RefObject } from "react";

const FOCUSABLE = ":is(button, input, select, textarea):enabled, a[href], summary, [tabindex='0']";

/** The open dialogs, the topmost last. Only that one hears the keyboard. */
const openDialogs: HTMLElement[] = [];

function keepTabInside(dialog: HTMLElement, event: KeyboardEvent): void {
  const stops = [...dialog.querySelectorAll<HTMLElement>(FOCUSABLE)];
  const [from, to] = event.shiftKey ? [stops[0], stops.at(-1)] : [stops.at(-1), stops[0]];
  const focused = document.activeElement;
  if (focused === from || focused === dialog || !dialog.contains(focused)) {
    event.preventDefault();
    to?.focus();
  }
}

/**
 * Holds the focus in a dialog (which needs `tabIndex={-1}`) while it is mounted, and gives it back
 * afterwards. A control inside may take it first with `autoFocus`.
 */
export function useDialogFocus(ref: RefObject<HTMLElement | null>, onEscape?: () => void): void {
  const escape = useEffectEvent(() => onEscape?.());
  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) {
      return;
    }
    const opener = document.activeElement;
    if (!dialog.contains(opener)) {
      dialog.focus();
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (openDialogs.at(-1) !== dialog) {
        return;
      }
      // The page's shortcuts listen on the window, and must not act behind a dialog.
      event.stopPropagation();
      if (event.key === "Tab") {
        keepTabInside(dialog, event);
      } else if (event.key === "Escape") {
        escape();
      }
    };
    openDialogs.push(dialog);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("keydown", onKeyDown);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
      if (opener instanceof HTMLElement) {
        opener.focus();
      }
    };
  }, [ref]);
}
