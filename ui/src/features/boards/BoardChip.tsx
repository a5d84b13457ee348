import type { ReactNode } from "react";
import { tipAttributes } from "@/controls";
import { useT } from "@/i18n";
import { BOARD_COLORS } from "@/trackmap/boardChips";
import type { BoardSource } from "@/trackmap/geometry";
import "./BoardChip.css";

const SOURCES = Object.keys(BOARD_COLORS) as BoardSource[];

/** A text in the style that boards of this source have on the map; by default the source's name. */
export function BoardChip({ source, children }: { source: BoardSource; children?: ReactNode }) {
  const name = useT()(`boards.source.${source}`);
  const { fill, text, edge } = BOARD_COLORS[source];
  return (
    <span
      className={`board-chip ${source}`}
      style={{ background: fill, color: text, borderColor: edge }}
      title={children ? name : undefined}
    >
      {children ?? name}
    </span>
  );
}

export function BoardsLegend() {
  const t = useT();
  return (
    <span className="board-legend" {...tipAttributes(t("boards.legendHint"))}>
      {t("boards.legend")}
      {SOURCES.map((source) => (
        <BoardChip key={source} source={source} />
      ))}
    </span>
  );
}
