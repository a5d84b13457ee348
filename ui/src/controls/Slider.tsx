import { useFieldLabel } from "./Field";
import "./Slider.css";

interface SliderProps {
  /** A fraction from 0 to 1, shown as a percentage. */
  value: number;
  onChange(value: number): void;
  /** In percent. */
  step?: number;
  disabled?: boolean;
  label?: string;
}

/** A share from 0 to 100 %, with its figure beside it. */
export function Slider({ value, onChange, step = 5, disabled, label }: SliderProps) {
  const percent = Math.round(value * 100);
  return (
    <span className="slider">
      <input
        type="range"
        min={0}
        max={100}
        step={step}
        value={percent}
        disabled={disabled}
        onChange={(event) => onChange(Number(event.target.value) / 100)}
        {...useFieldLabel(label)}
      />
      <output className="mono">{percent}%</output>
    </span>
  );
}
