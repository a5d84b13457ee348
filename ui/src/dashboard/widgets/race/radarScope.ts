/** Draws the proximity radar around the origin, nose up. */
import { drawDot, drawText, strokeLine } from "@/charts/shapes";
import { CAR_LENGTH_M, threatOf, type NearCar, type Threat } from "./proximity";

export interface Scope {
  radius: number;
  rangeM: number;
  cars: readonly NearCar[];
  left: Threat;
  right: Threat;
  showNumbers: boolean;
  ownColor: string;
}

const CAR_WIDTH_M = 2;
const THREAT_RGB = ["225,230,238", "255,204,0", "255,138,0", "255,59,48"] as const;
const GUIDE_COLOR = "rgba(255,255,255,0.16)";

function drawBackground(context: CanvasRenderingContext2D, { radius, rangeM }: Scope) {
  const shade = context.createRadialGradient(0, 0, 0, 0, 0, radius);
  shade.addColorStop(0.15, "rgba(10,12,16,0.78)");
  shade.addColorStop(0.8, "rgba(10,12,16,0.55)");
  shade.addColorStop(1, "rgba(10,12,16,0)");
  context.fillStyle = shade;
  context.fillRect(-radius, -radius, 2 * radius, 2 * radius);
  strokeLine(context, GUIDE_COLOR, -radius, 0, radius, 0);
  strokeLine(context, GUIDE_COLOR, 0, -radius, 0, radius);
  drawDot(context, 0, 0, { radius: (3 * CAR_LENGTH_M * radius) / rangeM, outline: GUIDE_COLOR });
}

function drawWarning(
  context: CanvasRenderingContext2D,
  radius: number,
  direction: number,
  threat: Threat,
) {
  if (threat === 0) {
    return;
  }
  const halfSweep = (0.1 + 0.04 * threat) * Math.PI;
  context.save();
  context.lineWidth = Math.max(6, 0.09 * radius);
  context.strokeStyle = `rgba(${THREAT_RGB[threat]},${0.45 + 0.15 * threat})`;
  context.shadowColor = `rgb(${THREAT_RGB[threat]})`;
  context.shadowBlur = threat === 3 ? 18 : 8;
  context.beginPath();
  context.arc(0, 0, radius * 0.86, direction - halfSweep, direction + halfSweep);
  context.stroke();
  context.restore();
}

export function drawScope(context: CanvasRenderingContext2D, scope: Scope): void {
  const pxPerM = scope.radius / scope.rangeM;
  const width = Math.max(5, CAR_WIDTH_M * pxPerM);
  const length = Math.max(10, CAR_LENGTH_M * pxPerM);
  const print = { sizePx: Math.max(11, scope.radius * 0.11), color: "#fff" };
  const fillCar = (x: number, y: number, color: string) => {
    context.beginPath();
    context.roundRect(x - width / 2, y - length / 2, width, length, width * 0.3);
    context.fillStyle = color;
    context.fill();
  };

  drawBackground(context, scope);
  drawWarning(context, scope.radius, Math.PI, scope.left);
  drawWarning(context, scope.radius, 0, scope.right);
  for (const car of scope.cars) {
    const x = (car.rightM ?? 0) * pxPerM;
    const y = -car.aheadM * pxPerM;
    fillCar(x, y, `rgba(${THREAT_RGB[threatOf(car)]},0.9)`);
    if (scope.showNumbers && car.rightM === null) {
      const caption = [car.number, `${Math.round(Math.abs(car.aheadM))} m`]
        .filter(Boolean)
        .join(" · ");
      drawText(context, caption, x + width, y, { ...print, align: "left" });
    } else if (scope.showNumbers) {
      drawText(context, car.number, x, y - length / 2 - print.sizePx * 0.6, print);
    }
  }
  fillCar(0, 0, "#fff");
  context.strokeStyle = scope.ownColor;
  context.lineWidth = 2;
  context.stroke();
}
