import type { BoardSource, BrakingBoard } from "./geometry";
import type { Projection } from "./projection";

export const BOARD_COLORS: Record<BoardSource, { fill: string; text: string; edge: string }> = {
  estimated: { fill: "rgba(20,22,26,0.82)", text: "#e8eaee", edge: "#9aa3af" },
  confirmed: { fill: "#f4f5f7", text: "#111318", edge: "#111318" },
  community: { fill: "#1f9d55", text: "#ffffff", edge: "#0e5c30" },
  mine: { fill: "#f59e0b", text: "#1b1204", edge: "#8a5a06" },
};

/** Pixels per metre below which the chips would cover each other, and shrink to dots. */
const MIN_CHIP_SCALE = 0.9;
const CHIP_HEIGHT_PX = 13;
const MIN_CHIP_WIDTH_PX = 18;
const DOT_RADIUS_PX = 2.5;

/** Draws braking boards over a painted track, each in the style of its source. */
export function paintBoardChips(
  context: CanvasRenderingContext2D,
  boards: readonly BrakingBoard[],
  projection: Projection,
): void {
  const asChips = projection.scale >= MIN_CHIP_SCALE;
  context.save();
  context.font = "700 9px Inter, system-ui, sans-serif";
  context.textAlign = "center";
  context.textBaseline = "middle";
  context.lineWidth = 1;
  for (const board of boards) {
    const [x, y] = projection.toPanel([board.x, board.z]);
    const colors = BOARD_COLORS[board.source];
    const label = `${board.n}${board.feet ? "ft" : ""}`;
    context.beginPath();
    if (asChips) {
      const width = Math.max(MIN_CHIP_WIDTH_PX, context.measureText(label).width + 6);
      context.roundRect(x - width / 2, y - CHIP_HEIGHT_PX / 2, width, CHIP_HEIGHT_PX, 3);
    } else {
      context.arc(x, y, DOT_RADIUS_PX, 0, 2 * Math.PI);
    }
    context.fillStyle = colors.fill;
    context.fill();
    context.strokeStyle = colors.edge;
    context.setLineDash(board.source === "estimated" ? [2, 2] : []);
    context.stroke();
    if (asChips) {
      context.fillStyle = colors.text;
      context.fillText(label, x, y + 0.5);
    }
  }
  context.restore();
}
