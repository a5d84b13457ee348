/** Braking boards as a lap passed them, and how a brake point stood against them. */
import type { BoardSource, BrakingBoard } from "@/trackmap/geometry";
import type { PreparedTrace } from "./trace";

/** A board counts as passed by the lap when the line came this close to it. */
const PASSED_WITHIN_M = 40;
const LOOK_BEFORE_WINDOW_M = 250;
const COMPARE_WITHIN_M = 200;
const AT_BOARD_M = 5;

export interface PassedBoard {
  board: BrakingBoard;
  /** Metres into the lap of the line's point nearest to it. */
  atM: number;
}

export function boardsAlongLap(
  trace: PreparedTrace,
  boards: readonly BrakingBoard[],
): PassedBoard[] {
  const { x, z, d } = trace;
  if (!x || !z) {
    return [];
  }
  const passed: PassedBoard[] = [];
  for (const board of boards) {
    let nearest = { awayM: Infinity, atM: 0 };
    for (let index = 0; index < x.length; index++) {
      const awayM = Math.hypot((x[index] ?? NaN) - board.x, (z[index] ?? NaN) - board.z);
      if (awayM < nearest.awayM) {
        nearest = { awayM, atM: d[index] ?? NaN };
      }
    }
    if (nearest.awayM <= PASSED_WITHIN_M) {
      passed.push({ board, atM: nearest.atM });
    }
  }
  return passed.sort((a, b) => a.atM - b.atM);
}

export interface BoardComparison {
  /** "100" or "300 ft". */
  label: string;
  source: BoardSource;
  /** How far the brake point was before the board (negative: after it). */
  beforeM: number;
  where: "at" | "before" | "after";
}

export function compareWithBoards(
  passed: readonly PassedBoard[],
  brakeM: number | null,
  window: { fromM: number; toM: number },
): BoardComparison | null {
  if (brakeM === null) {
    return null;
  }
  const candidates = passed.filter(
    ({ atM }) => atM >= window.fromM - LOOK_BEFORE_WINDOW_M && atM <= window.toM,
  );
  const nearest = candidates.sort((a, b) => Math.abs(a.atM - brakeM) - Math.abs(b.atM - brakeM))[0];
  if (!nearest || Math.abs(nearest.atM - brakeM) > COMPARE_WITHIN_M) {
    return null;
  }
  const { board } = nearest;
  const beforeM = nearest.atM - brakeM;
  return {
    label: `${board.n}${board.feet ? " ft" : ""}`,
    source: board.source,
    beforeM,
    where: Math.abs(beforeM) < AT_BOARD_M ? "at" : beforeM > 0 ? "before" : "after",
  };
}
