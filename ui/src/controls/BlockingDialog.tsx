import { useId, useRef, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { useDialogFocus } from "./useDialogFocus";
import { useKeyCapture } from "./useKeyCapture";
import "./BlockingDialog.css";

interface BlockingDialogProps {
  title: string;
  children: ReactNode;
  /** Goes on the layer that covers the window, and must give it a z-index. */
  className: string;
}

/** Locks the window until it is unmounted: no key reaches the page, and only its own buttons work. */
export function BlockingDialog({ title, children, className }: BlockingDialogProps) {
  const titleId = useId();
  const dialog = useRef<HTMLDivElement>(null);
  useDialogFocus(dialog);
  useKeyCapture(({ key, target }) => {
    if (key === "Tab") {
      (dialog.current?.querySelector<HTMLElement>("button:enabled") ?? dialog.current)?.focus();
    }
    const onOwnButton = target instanceof HTMLButtonElement && dialog.current?.contains(target);
    return !(onOwnButton && (key === "Enter" || key === " "));
  });

  return (
    <div className={classNames("blocking-layer", className)}>
      <div
        ref={dialog}
        className="blocking-dialog"
        role="alertdialog"
        aria-modal
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <h2 id={titleId}>{title}</h2>
        {children}
      </div>
    </div>
  );
}
