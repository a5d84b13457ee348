// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { TooltipLayer } from "./TooltipLayer";

beforeEach(() => {
  vi.useFakeTimers();
  render(<TooltipLayer />);
});
afterEach(() => vi.useRealTimers());

async function tipAfter(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
  return screen.queryByRole("tooltip")?.textContent;
}

test("a title becomes the tip and the name, and a later title replaces both", async () => {
  const { rerender } = render(<button title="lost 0.2 s here" />);
  const chip = screen.getByRole("button");
  fireEvent.pointerOver(chip);
  expect(await tipAfter(649)).toBeUndefined();
  rerender(<button title="lost 0.5 s here" />);
  expect(await tipAfter(1)).toBe("lost 0.5 s here");
  expect([chip.title, chip.getAttribute("aria-label")]).toEqual(["", "lost 0.5 s here"]);
});

test("an element's own tip and name win over its title", async () => {
  render(<button title="title" data-tip="tip" aria-label="name" />);
  fireEvent.pointerOver(screen.getByRole("button"));
  expect(await tipAfter(650)).toBe("tip");
  expect(screen.getByRole("button").getAttribute("aria-label")).toBe("name");
});

test("an element that has gone shows no tip", async () => {
  const { unmount } = render(<button title="tip" />);
  fireEvent.pointerOver(screen.getByRole("button"));
  unmount();
  expect(await tipAfter(650)).toBeUndefined();
});
