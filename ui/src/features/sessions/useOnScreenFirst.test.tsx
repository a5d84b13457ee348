// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, expect, it, vi } from "vitest";
import { useOnScreenFirst, type RowsOfTable } from "./useOnScreenFirst";

const ROW_PX = 40;
// One column, as wide as the id is long.
const TABLE: RowsOfTable<string> = { key: (id) => id, columns: [(id) => id] };

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function List({ ids }: { ids: readonly string[] }) {
  const above = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLTableSectionElement>(null);
  const drawn = useOnScreenFirst(ids, TABLE, above, body);
  return (
    <>
      <div ref={above} className="above" />
      <table>
        <tbody ref={body}>
          {drawn.map((id) => (
            <tr key={id} data-id={id}>
              <td>{id}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </>
  );
}

const drawnIds = () =>
  Array.from(document.querySelectorAll("tr"), (row) => row.getAttribute("data-id"));

/** Lays the page out: 120 px of window below `.above`, the first row 20 px lower, rows of 40 px. */
function layOut() {
  const aboveBottom = window.innerHeight - 120;
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    if (this.classList.contains("above")) {
      return { bottom: aboveBottom, height: 30 } as DOMRect;
    }
    const index = Array.prototype.indexOf.call(this.parentElement?.children ?? [], this);
    return { top: aboveBottom + 20 + index * ROW_PX, height: ROW_PX } as DOMRect;
  });
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockImplementation(function (
    this: HTMLElement,
  ) {
    return this.tagName === "TR" ? ROW_PX : 0;
  });
}

// 100 px of window below the table's head hold two and a half rows: three rows come first.
it.each([
  {
    why: "one drawn already, and the one with the widest line",
    after: ["n1", "n2", "n3", "n4", "g", "n5-wide", "n6-wide", "h"],
    first: ["n1", "n2", "n3", "g", "n5-wide", "h"],
  },
  {
    why: "one drawn already, and the one with the widest word, a line breaking after a hyphen",
    after: ["n1 n1 n1", "n2", "n3", "n4", "g", "n5-wide", "n6long"],
    first: ["n1 n1 n1", "n2", "n3", "g", "n6long"],
  },
])(
  "draws the rows that fit on screen, $why, and the rest a frame later",
  async ({ after, first }) => {
    layOut();
    const { rerender } = render(<List ids={["a", "b", "c", "d", "e", "f", "g", "h"]} />);
    const kept = document.querySelector('[data-id="g"]');
    rerender(<List ids={after} />);
    expect(drawnIds()).toEqual(first);
    if (after.includes("g")) {
      expect(document.querySelector('[data-id="g"]')).toBe(kept);
    }
    await waitFor(() => expect(drawnIds()).toEqual(after));
  },
);

it("holds the rest back through the frame that paints the screenful and the one that shows it", async () => {
  layOut();
  const waiting: FrameRequestCallback[] = [];
  vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) =>
    waiting.push(callback),
  );
  vi.spyOn(window, "cancelAnimationFrame").mockImplementation(() => undefined);
  const frame = () => act(() => waiting.splice(0).forEach((callback) => callback(0)));
  const { rerender } = render(<List ids={["a", "b", "c"]} />);
  rerender(<List ids={["n1", "n2", "n3", "n4", "n5"]} />);
  for (let shown = 0; shown < 2; shown++) {
    frame();
    expect(drawnIds()).toEqual(["n1", "n2", "n3"]);
  }
  frame();
  await waitFor(() => expect(drawnIds()).toEqual(["n1", "n2", "n3", "n4", "n5"]));
});
