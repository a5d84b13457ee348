import type { KeyboardEvent } from "react";
import { classNames } from "@/base/classNames";
import { useFieldLabel } from "./Field";
import { Icon, type IconName } from "./Icon";
import type { Option, OptionValue } from "./Select";
import { tipAttributes } from "./tip";
import "./Segmented.css";

const ARROW_STEP: Partial<Record<string, number>> = { ArrowRight: 1, ArrowLeft: -1 };

export interface Segment<Value extends OptionValue> extends Option<Value> {
  /** Shown in place of the label, which becomes the tooltip. */
  icon?: IconName;
  tip?: string;
}

interface SegmentedProps<Value extends OptionValue> {
  value: Value;
  onChange(value: Value): void;
  options: readonly Segment<Value>[];
  /** "tabs": the tabs of a page. */
  variant?: "tabs";
  label?: string;
}

export function Segmented<Value extends OptionValue>({
  value,
  onChange,
  options,
  variant,
  label,
}: SegmentedProps<Value>) {
  function onKeyDown(event: KeyboardEvent<HTMLButtonElement>, index: number) {
    const step = ARROW_STEP[event.key];
    if (step) {
      event.stopPropagation();
      const buttons = event.currentTarget.parentElement?.querySelectorAll("button");
      const neighbour = buttons?.[(index + step + options.length) % options.length];
      neighbour?.focus();
      neighbour?.click();
    }
  }
  return (
    <div className={classNames("segmented", variant)} role="radiogroup" {...useFieldLabel(label)}>
      {options.map((option, index) => (
        <button
          key={String(option.value)}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          aria-label={option.icon && option.label}
          onClick={() => onChange(option.value)}
          onKeyDown={(event) => onKeyDown(event, index)}
          {...tipAttributes(option.tip ?? (option.icon && option.label))}
        >
          {option.icon ? <Icon name={option.icon} size={14} /> : option.label}
        </button>
      ))}
    </div>
  );
}
