// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { PageBoundary } from "./PageBoundary";

test("a broken page is logged under the id that the user sees, and can be tried again", () => {
  const native = fakeNativeSide();
  let broken = true;
  function Sessions() {
    if (broken) {
      throw new TypeError("no laps");
    }
    return "the laps";
  }
  render(
    <PageBoundary page="sessions">
      <Sessions />
    </PageBoundary>,
    { onCaughtError: () => undefined },
  );

  const id = screen.getByText(/^Error ID/).textContent.replace("Error ID: ", "");
  expect(native.sent("log")[0]?.message).toContain(
    `[${id}] ui: sessions page: TypeError: no laps [`,
  );
  broken = false;
  fireEvent.click(screen.getByText("Try again"));
  expect(document.body.textContent).toBe("the laps");
});
