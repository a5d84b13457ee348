import { useRef, useState, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { localStore } from "@/base/webStorage";
import { Icon } from "./Icon";
import { tipAttributes } from "./tip";
import "./Section.css";

/** Whether a section is open; under a `remember` key the user's choice outlasts a restart. */
export function useSectionOpen(defaultOpen: boolean, remember?: string) {
  const key = remember && `corvane.section.${remember}`;
  const [open, setOpen] = useState(() => {
    const stored = key ? localStore.get(key) : null;
    return stored === null ? defaultOpen : stored === "1";
  });
  function change(next: boolean) {
    setOpen(next);
    if (key) {
      localStore.set(key, next ? "1" : "0");
    }
  }
  return [open, change] as const;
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

/** A collapsible section. Give it the class `card` to stand on a page by itself. */
export function Section({
  defaultOpen = true,
  remember,
  ...frame
}: SectionFrameProps & { defaultOpen?: boolean; remember?: string }) {
  const [open, setOpen] = useSectionOpen(defaultOpen, remember);
  return <ControlledSection {...frame} open={open} onOpenChange={setOpen} />;
}
