import { createContext, use, useId, useRef, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { tipAttributes, type TipProps } from "./tip";
import "./Field.css";

const LabelId = createContext<string | undefined>(undefined);

/** What names a control: its own `label`, or else the field around it. */
export function useFieldLabel(label?: string) {
  const labelId = use(LabelId);
  return label ? { "aria-label": label } : { "aria-labelledby": labelId };
}

interface FieldProps extends TipProps {
  label: ReactNode;
  children: ReactNode;
  /** Gives the control a row of its own, under the label. */
  wide?: boolean;
}

/** A label and its control. An ancestor sets the label's width with `--field-label`. */
export function Field({ label, children, wide, tip, motion }: FieldProps) {
  const labelId = useId();
  const control = useRef<HTMLDivElement>(null);
  // Not a <label>: a click on one would also press the first button of a segmented choice.
  const focusControl = () =>
    control.current?.querySelector<HTMLElement>("input, select, textarea, button")?.focus();
  return (
    <div className={classNames("field", wide && "wide")}>
      <span
        id={labelId}
        className="field-label"
        onClick={focusControl}
        {...tipAttributes(tip, undefined, motion)}
      >
        {label}
      </span>
      <div ref={control} className="field-control">
        <LabelId value={labelId}>{children}</LabelId>
      </div>
    </div>
  );
}
