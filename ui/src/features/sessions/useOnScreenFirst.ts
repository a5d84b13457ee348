import { startTransition, useLayoutEffect, useRef, useState, type RefObject } from "react";

/** Used until a row has been drawn: lower than any row of the session table. */
const FALLBACK_ROW_PX = 24;
/** Display frames from the commit of the first rows to the drawing of the rest. */
const FRAMES_BEFORE_THE_REST = 3;

export interface RowsOfTable<Row> {
  key(row: Row): string;
  /**
   * For each column whose width follows its content, what a row shows there: lines apart by "\n",
   * and the words of what never wraps joined by no-break spaces. The longest line stands for the
   * cell at its widest and the longest word for the cell at its narrowest.
   */
  columns: readonly ((row: Row) => string)[];
}

/** Roughly how wide letters are in a proportional face, in widths of a lower-case letter. */
const LETTER_WIDTHS = new Map<string, number>([
  ..."ijlrtf.,:;'!|()[] \u00a0-".split("").map((letter) => [letter, 0.55] as const),
  ..."mwMW".split("").map((letter) => [letter, 1.6] as const),
  ..."ABCDEFGHIJKLNOPQRSTUVXYZ0123456789".split("").map((letter) => [letter, 1.25] as const),
]);

/**
 * The widths of the longest line and of the longest word, from one walk over the text: each new
 * list measures every cell of its page. A line may break at a space and after a hyphen.
 */
function longestLineAndWord(text: string): [line: number, word: number] {
  let line = 0;
  let word = 0;
  let longestLine = 0;
  let longestWord = 0;
  for (const letter of text) {
    if (letter === "\n") {
      longestLine = Math.max(longestLine, line);
      longestWord = Math.max(longestWord, word);
      line = word = 0;
      continue;
    }
    const width = LETTER_WIDTHS.get(letter) ?? 1;
    line += width;
    if (letter === " ") {
      longestWord = Math.max(longestWord, word);
      word = 0;
    } else {
      word += width;
      if (letter === "-") {
        longestWord = Math.max(longestWord, word);
        word = 0;
      }
    }
  }
  return [Math.max(longestLine, line), Math.max(longestWord, word)];
}

/** The index past `fit` whose size beats every size before `fit`, the largest if several do. */
function widestBelow(sizes: readonly number[], fit: number): number | undefined {
  let widest: number | undefined;
  let most = Math.max(...sizes.slice(0, fit));
  sizes.forEach((size, index) => {
    if (index >= fit && size > most) {
      most = size;
      widest = index;
    }
  });
  return widest;
}

interface Drawn<Row> {
  rows: readonly Row[];
  drawn: readonly Row[];
}

/**
 * The rows of a table to draw now. Of a new list, the rows that fit between the bottom of `above`
 * and the bottom of the window come at once, and the rest a frame after that frame is on screen:
 * the webview takes several frames to style and lay out a whole page of new rows, and the driver who
 * types into the search looks at the top ones. Rows further down come at once too when they are
 * drawn already, or when one of them is likely to widen a column, so that the rows on screen keep
 * the column widths of the whole list. `body` holds the rows drawn before, whose heights and place
 * size the next screenful.
 */
export function useOnScreenFirst<Row>(
  rows: readonly Row[],
  table: RowsOfTable<Row>,
  above: RefObject<HTMLElement | null>,
  body: RefObject<HTMLTableSectionElement | null>,
): readonly Row[] {
  const rowPx = useRef(FALLBACK_ROW_PX);
  // From the bottom of `above` to the first row.
  const headPx = useRef(0);
  const [state, setState] = useState<Drawn<Row>>(() => ({ rows, drawn: rows }));

  let current = state;
  if (state.rows !== rows) {
    current = { rows, drawn: firstDrawn(state.drawn) };
    setState(current);
  }

  function firstDrawn(before: readonly Row[]): readonly Row[] {
    const fit = fitOnScreen();
    if (fit >= rows.length) {
      return rows;
    }
    const kept = new Set(before.map(table.key));
    const widening = new Set<number>();
    for (const column of table.columns) {
      const sizes = rows.map((row) => longestLineAndWord(column(row)));
      for (const size of [0, 1] as const) {
        const widest = widestBelow(
          sizes.map((both) => both[size]),
          fit,
        );
        if (widest !== undefined) {
          widening.add(widest);
        }
      }
    }
    const first = rows.filter(
      (row, index) => index < fit || kept.has(table.key(row)) || widening.has(index),
    );
    return first.length === rows.length ? rows : first;
  }

  function fitOnScreen(): number {
    const box = above.current?.getBoundingClientRect();
    if (!box || box.height === 0) {
      // Nothing is laid out, so nothing tells what fits.
      return rows.length;
    }
    const drawnRows = Array.from(body.current?.rows ?? []);
    const lowest = Math.min(...drawnRows.map((row) => row.offsetHeight).filter((px) => px > 0));
    const [first] = drawnRows;
    if (first && Number.isFinite(lowest)) {
      rowPx.current = lowest;
      headPx.current = Math.max(0, first.getBoundingClientRect().top - box.bottom);
    }
    return Math.max(
      1,
      Math.ceil((window.innerHeight - box.bottom - headPx.current) / rowPx.current),
    );
  }

  const { drawn } = current;
  // Counted from the commit that draws the screenful: the first frame paints it and the second
  // begins once it is on screen. The rest wait for a third. Painting a screenful of new rows takes
  // most of a frame, so a task queued behind the commit often runs only after it, and whatever
  // waits there for the rows to be shown sees the second frame and the third: rest begun at the
  // second held the third back by their whole work. They are drawn as a transition, in slices
  // that let frames through and give way to the next keystroke.
  useLayoutEffect(() => {
    if (drawn === rows) {
      return;
    }
    let frame = 0;
    let framesLeft = FRAMES_BEFORE_THE_REST;
    const countFrame = () => {
      framesLeft -= 1;
      if (framesLeft > 0) {
        frame = requestAnimationFrame(countFrame);
      } else {
        startTransition(() => setState({ rows, drawn: rows }));
      }
    };
    frame = requestAnimationFrame(countFrame);
    return () => cancelAnimationFrame(frame);
  }, [rows, drawn]);

  return drawn;
}
