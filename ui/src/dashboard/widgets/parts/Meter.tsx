import { percent } from "../../runtime/channels";
import { useLiveElement } from "../../runtime/liveElement";
import { useTick } from "../../runtime/tick";
import { backgroundMix } from "../../theme/color";
import type { ReactNode } from "react";
import "./Meter.css";

export interface Level {
  /** The filled stretch, as fractions of the bar. */
  from?: number;
  to: number;
  color: string;
}

interface MeterProps {
  /** Called on every tick of the widget. */
  read(nowMs: number): Level;
  vertical?: boolean;
  trackColor?: string;
  /** Marks drawn over the bar. */
  children?: ReactNode;
}

/** A bar that takes the room it is given, and fills from the left or from the bottom. */
export function Meter({
  read,
  vertical = false,
  trackColor = "var(--t-track)",
  children,
}: MeterProps) {
  return (
    <div className="w-meter w-grow" style={{ backgroundColor: backgroundMix(trackColor) }}>
      <Fill key={String(vertical)} read={read} vertical={vertical} />
      {children}
    </div>
  );
}

/** One more filled stretch, for a `Meter` that shows two things. */
export function Fill({ read, vertical = false }: Pick<MeterProps, "read" | "vertical">) {
  const fill = useLiveElement();
  useTick((nowMs) => {
    const { from = 0, to, color } = read(nowMs);
    fill.styleOf(vertical ? "bottom" : "left", from, percent);
    fill.styleOf(vertical ? "height" : "width", to - from, percent);
    fill.style("background-color", color);
  });
  return <div ref={fill.ref} className="w-fill" />;
}

export function CentreMark() {
  return <div className="w-meter-centre" />;
}
