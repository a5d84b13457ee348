import { useState, type KeyboardEvent } from "react";
import { clamp, roundTo } from "@/base/numbers";
import { useLanguage } from "@/i18n";
import { withDecimalMark } from "@/telemetry/decimalMark";
import { useFieldLabel } from "./Field";
import "./NumberInput.css";

const SHOWN_DECIMALS = 4;
const SHIFT_STEPS = 10;
const ARROW_DIRECTION: Partial<Record<string, number>> = { ArrowUp: 1, ArrowDown: -1 };

type NumberInputProps = {
  value: number | null;
  min?: number;
  max?: number;
  step?: number;
  /** Rounds what is typed to a whole number. */
  integer?: boolean;
  placeholder?: string;
  suffix?: string;
  /** The arrow keys too change only the text until the field is left. */
  commitOnBlur?: boolean;
  disabled?: boolean;
  label?: string;
} & (
  | { allowEmpty: true; onChange(value: number | null): void }
  | { allowEmpty?: false; onChange(value: number): void }
);

/** NaN unless the text is a number; a comma counts as the decimal point. */
function parse(text: string): number {
  const number = text.trim() === "" ? NaN : Number(text.replace(",", "."));
  return Number.isFinite(number) ? number : NaN;
}

/** Typing changes only the text; the number is reported on Enter or on leaving the field. */
export function NumberInput(props: NumberInputProps) {
  const { value, min = -Infinity, max = Infinity, step = 1, integer, suffix } = props;
  const language = useLanguage();
  const [draft, setDraft] = useState<string | null>(null);
  const written = (number: number) =>
    withDecimalMark(String(roundTo(number, SHOWN_DECIMALS)), language);
  const text = draft ?? (value === null ? "" : written(value));

  const allowed = (number: number) => clamp(integer ? Math.round(number) : number, min, max);

  function report(number: number) {
    if (!Number.isNaN(number) && number !== value) {
      props.onChange(number);
    }
  }

  function commit() {
    setDraft(null);
    if (draft?.trim()) {
      report(allowed(parse(draft)));
    } else if (draft !== null && props.allowEmpty && value !== null) {
      props.onChange(null);
    }
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
    const direction = ARROW_DIRECTION[event.key];
    if (event.key === "Enter") {
      event.currentTarget.blur();
    } else if (direction) {
      event.preventDefault();
      const change = direction * step * (event.shiftKey ? SHIFT_STEPS : 1);
      const stepped = roundTo(allowed((parse(text) || 0) + change), SHOWN_DECIMALS);
      setDraft(props.commitOnBlur ? written(stepped) : null);
      if (!props.commitOnBlur) {
        report(stepped);
      }
    }
  }

  function negate() {
    const negated = -parse(text);
    if (negated && negated <= max) {
      setDraft(null);
      report(allowed(negated));
    }
  }

  return (
    <span className="num-input">
      <span className="num-input-box">
        <input
          inputMode="decimal"
          autoComplete="off"
          value={text}
          placeholder={props.placeholder}
          disabled={props.disabled}
          style={suffix ? { paddingRight: `calc(${suffix.length}ch + 16px)` } : undefined}
          onChange={(event) => setDraft(event.target.value)}
          onBlur={commit}
          onKeyDown={onKeyDown}
          {...useFieldLabel(props.label)}
        />
        {suffix && <span className="num-input-suffix">{suffix}</span>}
      </span>
      {/* The decimal keypad of a phone has no minus key. */}
      {min < 0 && (
        <button
          type="button"
          className="icon-btn touch-only"
          disabled={props.disabled}
          onPointerDown={(event) => event.preventDefault()}
          onClick={negate}
        >
          ±
        </button>
      )}
    </span>
  );
}
