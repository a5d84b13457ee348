import type { ReactNode } from "react";
import { useFieldLabel } from "./Field";
import { tipAttributes, type TipProps } from "./tip";
import "./Toggle.css";

interface ToggleProps extends TipProps {
  checked: boolean;
  onChange(checked: boolean): void;
  label?: ReactNode;
  disabled?: boolean;
}

function Tick({
  kind,
  checked,
  onChange,
  label,
  disabled,
  tip,
  motion,
}: ToggleProps & { kind: "toggle" | "checkbox" }) {
  const fieldLabel = useFieldLabel();
  return (
    <label className={kind} {...tipAttributes(tip, undefined, motion)}>
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
        {...(label ? {} : fieldLabel)}
      />
      {label && <span>{label}</span>}
    </label>
  );
}

/** A switch: for a setting that takes effect at once. */
export function Toggle(props: ToggleProps) {
  return <Tick kind="toggle" {...props} />;
}

/** A box to tick: for a choice that a button then acts on. */
export function Checkbox(props: ToggleProps) {
  return <Tick kind="checkbox" {...props} />;
}
