import type { ReactNode } from "react";
import { pick } from "@/i18n";
import { useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { WHEEL_NAMES, type Wheel } from "../wheels";
import type { CornerReading } from "./corner";
import "./CornerGrid.css";

export function useWheelLabel(wheel: Wheel): string {
  const { language, value } = useWidget();
  return value.hideLabel ? "" : pick(WHEEL_NAMES[wheel], language);
}

interface CornerCellProps {
  wheel: Wheel;
  /** Called on every tick of the widget. */
  read(): CornerReading;
  fontSize: number;
  children?: ReactNode;
}

export function CornerCell({ wheel, read, fontSize, children }: CornerCellProps) {
  const cell = useLiveElement();
  const paintCell = () => {
    const { text, paint } = read();
    cell.style("background-color", paint?.fill ?? "");
    cell.style("color", paint?.ink ?? "");
    cell.flag("data-painted", paint?.ink === "#fff");
    return { text, color: "currentcolor" };
  };
  return (
    <div ref={cell.ref} className="w-corner">
      <Label text={useWheelLabel(wheel)} />
      <LiveValue read={paintCell} fontSize={fontSize} />
      {children}
    </div>
  );
}

/** Takes four cells, front row first. */
export function CornerGrid({ children }: { children: ReactNode }) {
  return <div className="w-corner-grid w-grow">{children}</div>;
}
