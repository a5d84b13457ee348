import { useState, type ReactNode } from "react";
import { useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { Icon } from "./Icon";
import "./MoreOptions.css";

interface DisclosureProps {
  label: string;
  open: boolean;
  onToggle(): void;
}

/** The link that shows or hides what follows it. */
export function DisclosureButton({ label, open, onToggle }: DisclosureProps) {
  return (
    <button type="button" className="more-toggle" aria-expanded={open} onClick={onToggle}>
      <Icon name={open ? "ChevronDown" : "ChevronRight"} size={14} />
      {label}
    </button>
  );
}

/** What follows a link, shown once the link is pressed. */
export function Disclosure({ children, label }: { children: ReactNode; label: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <DisclosureButton label={label} open={open} onToggle={() => setOpen(!open)} />
      {open && <div className="more-body stack">{children}</div>}
    </>
  );
}

/** What most drivers never need: behind a link, or simply there in technical mode. */
export function MoreOptions({ children, label }: { children: ReactNode; label?: string }) {
  const t = useT();
  const technical = useSettings((settings) => settings.technical);
  if (technical) {
    return children;
  }
  return <Disclosure label={label ?? t("common.moreOptions")}>{children}</Disclosure>;
}

export function TechnicalOnly({ children }: { children: ReactNode }) {
  return useSettings((settings) => settings.technical) ? children : null;
}
