import type { ReactNode } from "react";
import "./Badge.css";

export type Tone = "neutral" | "ok" | "info" | "warn" | "err" | "direct" | "derived" | "system";

interface BadgeProps {
  children: ReactNode;
  tone?: Tone;
  title?: string;
  /** A lamp before the text, for a state that changes. */
  dot?: boolean;
}

export function Badge({ children, tone = "neutral", title, dot }: BadgeProps) {
  return (
    <span className={`badge tone-${tone}`} title={title}>
      {dot && <span className="badge-dot" />}
      {children}
    </span>
  );
}
