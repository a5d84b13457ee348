// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { beforeEach, expect, test, vi } from "vitest";
import { setPage } from "@/state/navigation";
import { toast, useToasts } from "@/state/toasts";
import { ToastList } from "./ToastList";

beforeEach(() => {
  vi.useFakeTimers();
  useToasts.setState({ toasts: [] });
  return () => vi.useRealTimers();
});

// The three of a lap's end: on the dashboard they would stack over the tyres.
const lapEnd = ["Lap 3: 1:58.120", "Reference lap updated (1:58.120)", "Track identified: Spa"];

test.each([
  ["dashboard", "strip", lapEnd.slice(1)],
  ["sessions", null, lapEnd],
] as const)("on the %s page the toasts take the form %s", (page, form, texts) => {
  setPage(page);
  lapEnd.forEach((text) => toast(text));
  const { container } = render(<ToastList />);
  const list = container.querySelector(".toasts")!;
  expect(list.getAttribute("data-form")).toBe(form);
  expect([...list.querySelectorAll(".toast p")].map((shown) => shown.textContent)).toEqual(texts);
});
