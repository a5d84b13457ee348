import { useState } from "react";
import { Input } from "@/controls";
import { formatLapTime } from "@/telemetry/times";
import { parseLapTime } from "./raceLength";

interface LapTimeFieldProps {
  lapMs: number;
  onChange(lapMs: number): void;
  /** "blur": a positive time is taken when the field is left, else the text goes back. */
  commit: "blur" | "keystroke";
}

/** The text is kept as typed; an outside change of the time (from a session) rewrites it. */
export function LapTimeField({ lapMs, onChange, commit }: LapTimeFieldProps) {
  const [typed, setTyped] = useState<{ text: string; forMs: number } | null>(null);
  const shown = lapMs > 0 ? formatLapTime(lapMs) : "";
  const text = typed && typed.forMs === lapMs ? typed.text : shown;

  function type(next: string) {
    if (commit === "keystroke") {
      const parsed = parseLapTime(next) ?? 0;
      setTyped({ text: next, forMs: parsed });
      onChange(parsed);
    } else {
      setTyped({ text: next, forMs: lapMs });
    }
  }

  function leave() {
    if (commit === "blur") {
      const parsed = parseLapTime(text);
      setTyped(null);
      if (parsed !== null && parsed > 0) {
        onChange(parsed);
      }
    }
  }

  return (
    <Input
      value={text}
      placeholder="1:30.000"
      inputMode="decimal"
      onChange={type}
      onBlur={leave}
      onEnter={leave}
    />
  );
}
