import type { ReactNode } from "react";
import { tipAttributes } from "./tip";
import "./Heading.css";

/** Heads a group of controls inside a card, a section or a dialog. */
export function Heading({ children, tip }: { children: ReactNode; tip?: string }) {
  return (
    <h4 className="heading" {...tipAttributes(tip)}>
      {children}
    </h4>
  );
}
