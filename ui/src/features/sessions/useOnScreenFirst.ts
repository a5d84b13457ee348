import { useEffect, useRef, useState, type RefObject } from "react";

/** Used until a row has been drawn: lower than any row of the session table. */
const FALLBACK_ROW_PX = 24;

interface Drawn<Row> {
  rows: readonly Row[];
  drawn: readonly Row[];
}

/**
 * The rows to draw now. Of a new list, the rows that fit between the bottom of `above` and the
 * bottom of the window come at once, with the rows further down that are drawn already, and the
 * rest follow once that frame is on screen: the webview takes several frames to style and lay out
 * a whole page of new rows, and the driver who types into the search looks at the top ones.
 * `body` holds the rows drawn before, whose heights and place size the next screenful.
 */
export function useOnScreenFirst<Row>(
  rows: readonly Row[],
  key: (row: Row) => string,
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
    const kept = new Set(before.map(key));
    return rows.filter((row, index) => index < fit || kept.has(key(row)));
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
    return Math.ceil(Math.max(0, window.innerHeight - box.bottom - headPx.current) / rowPx.current);
  }

  const { drawn } = current;
  useEffect(() => {
    if (drawn === rows) {
      return;
    }
    // The first frame asked for is the one that draws the screenful; the second comes once that
    // one is shown.
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => setState({ rows, drawn: rows }));
    });
    return () => cancelAnimationFrame(frame);
  }, [rows, drawn]);

  return drawn;
}
