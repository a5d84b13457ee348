// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { EngineerMessageCard } from "./EngineerMessageCard";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const say = (kind: string, text: string) =>
  act(() => dispatchEvent({ t: "engineerMessage", d: { kind, text } }));

test("a newer message replaces the shown one and keeps its own time on screen", () => {
  render(<EngineerMessageCard />);
  expect(screen.queryByRole("alert")).toBeNull();

  say("box", "Box this lap");
  expect(screen.getByRole("alert").textContent).toBe("EngineerBox this lap");
  act(() => vi.advanceTimersByTime(19_000));
  say("push", "Push now");
  expect(screen.getByRole("alert").textContent).toBe("EngineerPush now");
  // The box call's 20 s pass without taking the newer message away.
  act(() => vi.advanceTimersByTime(7_900));
  expect(screen.getByText("Push now")).toBeTruthy();
  act(() => vi.advanceTimersByTime(200));
  expect(screen.queryByRole("alert")).toBeNull();
});

test("the same text sent twice is shown again for its whole time", () => {
  render(<EngineerMessageCard />);
  say("info", "Gap 1.2");
  act(() => vi.advanceTimersByTime(9_000));
  say("info", "Gap 1.2");
  act(() => vi.advanceTimersByTime(9_000));
  expect(screen.getByText("Gap 1.2")).toBeTruthy();
});
