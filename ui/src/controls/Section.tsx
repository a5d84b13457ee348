import { useRef, useState, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { localStore } from "@/base/webStorage";
import { Icon } from "./Icon";
import { tipAttributes } from "./tip";
import "./Section.css";

const storageKey = (remember: string) => `corvane.section.${remember}`;

/** How the user last left a section; `undefined` when they never touched it. */
export function recallSectionOpen(remember: string): boolean | undefined {
  const stored = localStore.get(storageKey(remember));
  return stored === null ? undefined : stored === "1";
}

export function rememberSectionOpen(remember: string, open: boolean): void {
  localStore.set(storageKey(remember), open ? "1" : "0");
}

interface SectionFrameProps {
  title: ReactNode;
  children: ReactNode;
  /** Shown at the right end of the header. */
  right?: ReactNode;
  tip?: string;
  /** Lets the guided tour point at the section. */
  tourId?: string;
  className?: string;
}

/** A section whose owner decides when it is open. Its body exists only while it is. */
export function ControlledSection({
  title,
  children,
  right,
  tip,
  tourId,
  className,
  open,
  onOpenChange,
}: SectionFrameProps & { open: boolean; onOpenChange(open: boolean): void }) {
  const section = useRef<HTMLElement>(null);
  function toggle() {
    onOpenChange(!open);
    if (!open) {
      requestAnimationFrame(() =>
        section.current?.scrollIntoView?.({ block: "nearest", behavior: "smooth" }),
      );
    }
  }
  return (
    <section ref={section} className={classNames("panel-section", className)} data-tour={tourId}>
      <header className="panel-head">
        <button
          type="button"
          className="panel-title"
          aria-expanded={open}
          onClick={toggle}
          {...tipAttributes(tip)}
        >
          <Icon name={open ? "ChevronDown" : "ChevronRight"} size={14} />
          {title}
        </button>
        {right}
      </header>
      {open && <div className="panel-body">{children}</div>}
    </section>
  );
}

interface SectionProps extends SectionFrameProps {
  defaultOpen?: boolean;
  /** Under this key the user's choice outlasts a restart. */
  remember?: string;
}

/** A collapsible section. Give it the class `card` to stand on a page by itself. */
export function Section({ defaultOpen = true, remember, ...frame }: SectionProps) {
  const [open, setOpen] = useState(
    () => (remember ? recallSectionOpen(remember) : undefined) ?? defaultOpen,
  );
  function change(next: boolean) {
    setOpen(next);
    if (remember) {
      rememberSectionOpen(remember, next);
    }
  }
  return <ControlledSection {...frame} open={open} onOpenChange={change} />;
}
