import type { ReactNode } from "react";
import { useWidget } from "../../runtime/context";
import { Label } from "./Line";
import { LiveValue, type Reading } from "./LiveValue";
import "./LabelledMeter.css";

interface LabelledMeterProps {
  label: string;
  /** Absent when the value is not shown. */
  read?: (() => Reading) | undefined;
  fontSize: number;
  /** "column": value, bar and label top to bottom. "row": left to right. "header": above the bar. */
  layout: "column" | "row" | "header";
  children: ReactNode;
}

/** A bar or a small graph together with its label and value. */
export function LabelledMeter({ label, read, fontSize, layout, children }: LabelledMeterProps) {
  const { style } = useWidget();
  return (
    <div className="w-labelled w-grow" data-layout={layout}>
      <Label text={label} />
      <div className="w-labelled-bar">{children}</div>
      {read && (
        <LiveValue className="w-labelled-value" read={read} fontSize={style.fontSize ?? fontSize} />
      )}
    </div>
  );
}
