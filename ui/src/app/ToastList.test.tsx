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

// A lap's end, and a long notice that a line of the foot of the window once cut short.
const five = [
  "Volta 3: 1:58.120",
  "Volta de referência atualizada (1:58.120)",
  "Provavelmente Suzuka Circuit — confirmação depois de uma volta completa",
  "Gravação salva",
  "A gravação não pôde começar: a demonstração não grava nada",
];

test.each([
  ["dashboard", "row"],
  ["sessions", null],
] as const)("on the %s page every toast shows, whole, in the form %s", (page, form) => {
  setPage(page);
  five.forEach((text) => toast(text));
  const { container } = render(<ToastList />);
  const list = container.querySelector(".toasts")!;
  expect(list.getAttribute("data-form")).toBe(form);
  expect([...list.querySelectorAll(".toast p")].map((shown) => shown.textContent)).toEqual(five);
});
