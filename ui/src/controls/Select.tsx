import { useFieldLabel } from "./Field";

export type OptionValue = string | number | boolean;

export interface Option<Value extends OptionValue> {
  value: Value;
  label: string;
}

interface SelectProps<Value extends OptionValue> {
  value: Value;
  /** Receives the option's own value: a number stays a number. */
  onChange(value: Value): void;
  options: readonly Option<Value>[];
  disabled?: boolean;
  /** Needed only outside a `Field`. */
  label?: string;
}

export function Select<Value extends OptionValue>({
  value,
  onChange,
  options,
  disabled,
  label,
}: SelectProps<Value>) {
  function choose(text: string) {
    const chosen = options.find((option) => String(option.value) === text);
    if (chosen) {
      onChange(chosen.value);
    }
  }
  return (
    <select
      value={String(value)}
      disabled={disabled}
      onChange={(event) => choose(event.target.value)}
      {...useFieldLabel(label)}
    >
      {options.map((option) => (
        <option key={String(option.value)} value={String(option.value)}>
          {option.label}
        </option>
      ))}
    </select>
  );
}
