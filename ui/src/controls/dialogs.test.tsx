// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, onTestFinished, test, vi } from "vitest";
import { BlockingDialog } from "./BlockingDialog";
import { Modal } from "./Modal";

test("a modal keeps the focus, and Escape closes only the topmost", async () => {
  const [closeBelow, closeAbove] = [vi.fn(), vi.fn()];
  render(
    <Modal title="below" onClose={closeBelow}>
      text
    </Modal>,
  );
  render(
    <Modal title="above" onClose={closeAbove}>
      <button>only</button>
    </Modal>,
  );
  await userEvent.keyboard("{Tab}{Tab}{Tab}{Tab}{Escape}");
  expect(document.activeElement).toBe(screen.getByText("only"));
  expect([closeBelow.mock.calls.length, closeAbove.mock.calls.length]).toEqual([0, 1]);
});

test("a blocking dialog lets no key through but to its own button, and gives the focus back", async () => {
  const [pageKey, restart] = [vi.fn(), vi.fn()];
  window.addEventListener("keydown", pageKey);
  onTestFinished(() => window.removeEventListener("keydown", pageKey));
  render(<input autoFocus />);
  const { unmount } = render(
    <BlockingDialog title="Updating" className="">
      <button onClick={restart} />
    </BlockingDialog>,
  );
  await userEvent.keyboard("{Escape}f{Enter}{Tab}{Tab}{Enter}");
  expect([pageKey.mock.calls.length, restart.mock.calls.length]).toEqual([0, 1]);
  unmount();
  expect(document.activeElement).toBe(screen.getByRole("textbox"));
});
