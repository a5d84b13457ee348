import { NO_VALUE } from "@/telemetry/wording";
import { useLiveElement } from "../../runtime/liveElement";
import { useTick } from "../../runtime/tick";
import { Line } from "./Line";
import "./LiveValue.css";

export interface Reading {
  text: string;
  unit?: string;
  /** In place of the style's value colour. */
  color?: string;
}

interface LiveValueProps {
  /** Called on every tick of the widget. */
  read(nowMs: number): Reading;
  /** In pixels, or any CSS length. */
  fontSize: number | string;
  className?: string;
}

/** A number with its unit in small print, kept up to date. */
export function LiveValue({ read, fontSize, className }: LiveValueProps) {
  const value = useLiveElement();
  const unit = useLiveElement();
  useTick((nowMs) => {
    const reading = read(nowMs);
    value.text(reading.text);
    value.flag("data-empty", reading.text === NO_VALUE);
    value.style("--w-reading", reading.color ?? "");
    unit.text(reading.unit ?? "");
    unit.flag("data-raised", reading.unit === "°");
  });
  return (
    <Line className={className} style={{ fontSize }}>
      <span ref={value.ref} className="w-value" />
      <span ref={unit.ref} className="w-unit" />
    </Line>
  );
}
