import { useState, type ChangeEvent } from "react";
import { useFieldLabel } from "./Field";

interface TextInputProps {
  value: string;
  /** Called once, on leaving the field, when the text changed. */
  onChange(text: string): void;
  placeholder?: string;
  multiline?: boolean;
  maxLength?: number;
  disabled?: boolean;
  label?: string;
}

export function TextInput({ value, onChange, multiline, label, ...rest }: TextInputProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const shared = {
    ...rest,
    ...useFieldLabel(label),
    value: draft ?? value,
    onChange: (event: ChangeEvent<{ value: string }>) => setDraft(event.target.value),
    onBlur() {
      setDraft(null);
      if (draft !== null && draft !== value) {
        onChange(draft);
      }
    },
  };
  return multiline ? (
    <textarea rows={3} {...shared} />
  ) : (
    <input {...shared} onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()} />
  );
}
