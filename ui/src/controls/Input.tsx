import type { ComponentProps } from "react";
import { classNames } from "@/base/classNames";
import { useFieldLabel } from "./Field";

interface InputProps extends Omit<ComponentProps<"input">, "onChange" | "value"> {
  value: string;
  onChange(text: string): void;
  onEnter?(): void;
  invalid?: boolean;
  /** Needed only outside a `Field`. */
  label?: string;
}

/** A text field that reports every keystroke; `TextInput` reports only the finished text. */
export function Input({ onChange, onEnter, invalid, label, className, ...rest }: InputProps) {
  return (
    <input
      className={classNames(invalid && "invalid", className)}
      aria-invalid={invalid}
      autoComplete="off"
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => event.key === "Enter" && !event.nativeEvent.isComposing && onEnter?.()}
      {...useFieldLabel(label)}
      {...rest}
    />
  );
}
