/**
 * What is drawn over a canvas while boxes are edited. The marks go into an element as large as the
 * scaled canvas but not itself scaled, so they keep their size on screen at any zoom.
 */
import type { CSSProperties, PointerEvent } from "react";
import { classNames } from "@/base/classNames";
import { useSettings } from "@/settings/store";
import type { Guide } from "./moving";
import { rectStyle, type Rect } from "./rect";
import { HANDLES, type Handle } from "./resizing";
import "./BoxMarks.css";

const CELLS_PER_MAJOR_LINE = 8;

/** Draws nothing while the user has the grid switched off. */
export function GridLines({ scale }: { scale: number }) {
  const { grid, gridSize } = useSettings((settings) => settings.editor);
  const cellPx = gridSize * scale;
  const style = { "--cell": `${cellPx}px`, "--major": `${cellPx * CELLS_PER_MAJOR_LINE}px` };
  return grid && <div className="box-grid" style={style as CSSProperties} />;
}

export function GuideLines({ guides, scale }: { guides: readonly Guide[]; scale: number }) {
  return guides.map(({ axis, pos }) => (
    <div
      key={axis}
      className={`box-guide ${axis}`}
      style={axis === "x" ? { left: pos * scale } : { top: pos * scale }}
    />
  ));
}

interface SelectionBoxProps {
  rect: Rect;
  scale: number;
  /** In degrees. */
  rotation?: number;
  dashed?: boolean;
  locked?: boolean;
  showSize?: boolean;
  /** With it the box has its eight handles. */
  onHandlePress?(handle: Handle, press: PointerEvent): void;
}

export function SelectionBox(props: SelectionBoxProps) {
  const { rect, scale, rotation, dashed, locked, showSize, onHandlePress } = props;
  return (
    <div
      className={classNames("box-selection", dashed && "dashed", locked && "locked")}
      style={{ ...rectStyle(rect, scale), rotate: rotation ? `${rotation}deg` : undefined }}
    >
      {onHandlePress &&
        HANDLES.map((handle) => (
          <span
            key={handle}
            className="box-handle"
            data-handle={handle}
            onPointerDown={(press) => onHandlePress(handle, press)}
          />
        ))}
      {showSize && (
        <span className="box-size">
          {Math.round(rect.width)} × {Math.round(rect.height)}
        </span>
      )}
    </div>
  );
}
