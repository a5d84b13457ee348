import type { ComponentProps } from "react";
import { classNames } from "@/base/classNames";
import "./Chip.css";

/** One of a row of quick choices; `on` marks the chosen one. */
export function Chip({ on, className, ...rest }: ComponentProps<"button"> & { on?: boolean }) {
  return (
    <button
      type="button"
      className={classNames("chip", on && "on", className)}
      aria-pressed={on}
      {...rest}
    />
  );
}
