// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, onTestFinished, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { EngineerMessageBanner } from "./EngineerMessageBanner";
import { dismissMessage, startRemoteLink } from "./link";

beforeEach(() => {
  vi.useFakeTimers();
  onTestFinished(startRemoteLink());
  render(<EngineerMessageBanner />);
});
afterEach(() => {
  cleanup();
  dismissMessage();
  vi.useRealTimers();
});

const message = (text: string, kind: string) =>
  act(() => dispatchEvent({ t: "engineerMessage", d: { text, kind } }));
const shown = () => screen.queryByRole("alert")?.textContent ?? null;
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));

it("keeps a box call 20 s, and a newer message for its own time only", () => {
  message("BOX BOX", "box");
  wait(19_999);
  expect(shown()).toBe("EngineerBOX BOX");
  wait(1);
  expect(shown()).toBeNull();

  message("BOX BOX", "box");
  wait(15_000);
  message("x".repeat(200), "pit");
  wait(9_999);
  expect(shown()).toBe(`Engineer${"x".repeat(140)}`);
  wait(1);
  expect(shown()).toBeNull();
});
