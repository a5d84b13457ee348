// @vitest-environment jsdom
import { cleanup, render, waitFor } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, expect, it, vi } from "vitest";
import { useOnScreenFirst } from "./useOnScreenFirst";

const ROW_PX = 40;

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function List({ ids }: { ids: readonly string[] }) {
  const above = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLTableSectionElement>(null);
  const drawn = useOnScreenFirst(ids, (id) => id, above, body);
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

it("draws the rows that fit on screen and those drawn already, and the rest a frame later", async () => {
  layOut();
  const before = ["a", "b", "c", "d", "e", "f", "g", "h"];
  const { rerender } = render(<List ids={before} />);
  expect(drawnIds()).toEqual(before);
  const kept = document.querySelector('[data-id="g"]');

  const after = ["n1", "n2", "n3", "n4", "n5", "g", "n6", "h"];
  rerender(<List ids={after} />);
  // 100 px hold two and a half rows.
  expect(drawnIds()).toEqual(["n1", "n2", "n3", "g", "h"]);
  expect(document.querySelector('[data-id="g"]')).toBe(kept);
  await waitFor(() => expect(drawnIds()).toEqual(after));
});
