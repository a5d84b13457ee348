import type { ReactNode } from "react";
import { useWidget } from "../../runtime/context";
import "./WidgetTable.css";

const MAX_ROW_HEIGHT_PX = 56;
/** The text's size as a share of the row's height. */
const TEXT_SHARE = 0.8;

interface WidgetTableProps {
  headings?: readonly string[];
  /** The rows to make room for, so that the text keeps its size while the table fills up. */
  capacity: number;
  /** How wide a full row is, in ems. */
  widthEm: number;
  children: ReactNode;
}

/** A table whose text is as large as the widget allows. */
export function WidgetTable({ headings, capacity, widthEm, children }: WidgetTableProps) {
  const { inner } = useWidget();
  const rowHeight = Math.floor(
    Math.min(MAX_ROW_HEIGHT_PX, inner.height / (capacity + (headings ? 1 : 0))),
  );
  const fontSize = Math.min(rowHeight * TEXT_SHARE, inner.width / widthEm);
  return (
    <table className="w-table" style={{ fontSize, lineHeight: `${rowHeight}px` }}>
      {headings && (
        <thead>
          <tr>
            {headings.map((heading) => (
              <th key={heading}>{heading}</th>
            ))}
          </tr>
        </thead>
      )}
      <tbody>{children}</tbody>
    </table>
  );
}

/** The class of a cell that shows a time difference. */
export function paceClass(deltaMs: number | null): string | undefined {
  if (!deltaMs) {
    return undefined;
  }
  return deltaMs > 0 ? "slower" : "faster";
}
