import type { CSSProperties } from "react";
import { useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { WHEELS, type Wheel } from "../wheels";
import { CarOutline } from "./CarOutline";
import type { CarShape } from "./carShape";
import type { CornerReading } from "./corner";
import { useWheelLabel } from "./CornerGrid";
import "./CarDiagram.css";

/** `body` is a share of the widget's width, the tyres of the body's width, the axles of its length. */
const OPEN_WHEELS = { body: 0.38, tyre: 0.42, innerEdge: 0.34, frontAxle: 0.25, rearAxle: 0.28 };
const COVERED_WHEELS = { body: 0.44, tyre: 0.26, innerEdge: 0.33, frontAxle: 0.31, rearAxle: 0.32 };

const EDGE_MARGIN_PX = 6;

interface CarDiagramProps {
  shape: CarShape;
  /** Both are called on every tick of the widget. */
  read(wheel: Wheel): CornerReading;
  readBands(wheel: Wheel): string;
}

function Tyre({
  wheel,
  read,
  readBands,
  fontSize,
}: CarDiagramProps & { wheel: Wheel; fontSize: number }) {
  const tyre = useLiveElement();
  const paintTyre = () => {
    const { text, paint } = read(wheel);
    tyre.style("background-color", paint?.fill ?? "");
    tyre.style("background-image", readBands(wheel));
    tyre.style("--tyre-ink", paint?.ink ?? "");
    return { text };
  };
  return (
    <div ref={tyre.ref} className="w-tyre" data-wheel={wheel}>
      <div className="w-tyre-text">
        <Label text={useWheelLabel(wheel)} />
        <LiveValue read={paintTyre} fontSize={fontSize} />
      </div>
    </div>
  );
}

/** The car from above with a reading at each tyre: inside an open wheel, beside a covered one. */
export function CarDiagram(props: CarDiagramProps) {
  const { size } = useWidget();
  const open = props.shape === "formula";
  const shares = open ? OPEN_WHEELS : COVERED_WHEELS;
  const bodyWidth = Math.min(size.width * shares.body, size.height * 0.43);
  const bodyHeight = bodyWidth * 2.2;
  const tyreWidth = bodyWidth * shares.tyre;
  const roomBeside = size.width / 2 - EDGE_MARGIN_PX - bodyWidth * shares.innerEdge - tyreWidth;
  const lengths = {
    "--body-w": bodyWidth,
    "--body-h": bodyHeight,
    "--tyre-w": tyreWidth,
    "--tyre-h": tyreWidth * 1.8,
    "--wheel-out": bodyWidth * shares.innerEdge,
    "--axle-f": bodyHeight * shares.frontAxle,
    "--axle-r": bodyHeight * shares.rearAxle,
    "--beside": roomBeside,
  };
  const style: CSSProperties = Object.fromEntries(
    Object.entries(lengths).map(([name, length]) => [name, `${length}px`]),
  );
  const fontSize = open ? tyreWidth * 0.68 : Math.min(roomBeside * 0.66, size.height * 0.18);
  return (
    <div className="w-car" data-open-wheels={open || undefined} style={style}>
      <CarOutline shape={props.shape} />
      {WHEELS.map((wheel) => (
        <Tyre key={wheel} {...props} wheel={wheel} fontSize={fontSize} />
      ))}
    </div>
  );
}
