// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setScreen } from "@/state/navigation";
import { showDocument } from "../document/store";
import { documentOf } from "../testing/documents";
import { EditorPage } from "./EditorPage";
import { stubIdleResizeObserver } from "@/platform/testing/idleResizeObserver";

test("on a phone, the game overlay's bar comes between the toolbar and the phone tip", () => {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: query === "(max-width: 720px)",
    addEventListener() {},
    removeEventListener() {},
  }));
  // The canvas measures its area; jsdom lays nothing out.
  stubIdleResizeObserver();
  fakeNativeSide();
  showDocument(documentOf(), "gt7");
  setScreen(4);
  const { container } = render(<EditorPage />);
  const centre = container.querySelector(".editor-frame-centre")!;
  const parts = [".editor-toolbar", ".overlay-bar", ".editor-phone-tip", ".editor-area"];
  const places = parts.map((part) =>
    [...centre.children].findIndex((child) => child.matches(part)),
  );
  expect(places).toEqual([0, 1, 2, 3]);
});
