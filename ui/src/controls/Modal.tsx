import { useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useT } from "@/i18n";
import { IconButton } from "./IconButton";
import { useDialogFocus } from "./useDialogFocus";
import "./Modal.css";

interface ModalProps {
  title: string;
  children: ReactNode;
  /** The row of buttons, which stays in view while the body scrolls. */
  footer?: ReactNode;
  onClose?(): void;
  width?: number;
  closable?: boolean;
}

export function Modal({
  title,
  children,
  footer,
  onClose,
  width = 520,
  closable = true,
}: ModalProps) {
  const t = useT();
  const titleId = useId();
  const dialog = useRef<HTMLDivElement>(null);
  const close = closable ? onClose : undefined;
  useDialogFocus(dialog, close);

  return createPortal(
    <div
      className="modal-backdrop"
      onPointerDown={(event) => event.target === event.currentTarget && close?.()}
    >
      <div
        ref={dialog}
        className="modal"
        style={{ width }}
        role="dialog"
        aria-modal
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <header className="modal-head">
          <h2 id={titleId}>{title}</h2>
          {close && <IconButton icon="X" label={t("common.close")} onClick={() => close()} />}
        </header>
        <div className="modal-body">{children}</div>
        {footer && <footer className="modal-foot row">{footer}</footer>}
      </div>
    </div>,
    document.body,
  );
}
