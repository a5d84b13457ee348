// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";
import { MaxBlock } from "./MaxBlock";
import { useMax, type MaxState } from "./maxClient";

beforeEach(() => {
  useSettings.setState(useSettings.getInitialState());
  useMax.setState(useMax.getInitialState());
});

function maxOn(output: "app" | "discord" = "app"): void {
  setSettings({
    voice: { ...DEFAULT_SETTINGS.voice, output, max: { enabled: true, comments: true } },
  });
}

test.each<[string, Partial<MaxState>, "app" | "discord", RegExp]>([
  [
    "a download under way",
    { model: "downloading", got: 25, total: 100 },
    "app",
    /first time only\): 25%/,
  ],
  ["a download of unknown size", { model: "downloading", got: 25, total: 0 }, "app", /: 0%/],
  ["the microphone opening", { model: "ready" }, "app", /Turning the microphone on/],
  [
    "the microphone open",
    { model: "ready", listening: true },
    "app",
    /Listening\. Start with "Max"\./,
  ],
  [
    "a refused microphone",
    { model: "ready", error: "NotAllowedError" },
    "app",
    /didn't let Corvane/,
  ],
  [
    "a missing microphone",
    { model: "ready", error: "OverconstrainedError" },
    "app",
    /No microphone found/,
  ],
  ["a busy microphone", { model: "ready", error: "AbortError" }, "app", /Another program/],
  ["any other failure", { model: "ready", error: "Invalid constraint" }, "app", /didn't start/],
  [
    "a failed recognition",
    { model: "ready", listening: true, hearError: "x" },
    "app",
    /couldn't turn it/,
  ],
  ["Max heard in Discord", { model: "ready", error: "NotAllowedError" }, "discord", /Discord call/],
])("shows %s", (_, state, output, shown) => {
  fakeNativeSide();
  maxOn(output);
  useMax.setState(state);
  render(<MaxBlock onChange={() => undefined} />);
  expect(screen.getByText(shown)).toBeTruthy();
});

test("a failed download offers to try again, which prepares the model", async () => {
  const native = fakeNativeSide({
    max_prepare: () => ({ model: "downloading", got: 0, total: 10, error: null }),
  });
  maxOn();
  useMax.setState({ model: "error", error: "incomplete download" });
  render(<MaxBlock onChange={() => undefined} />);
  await userEvent.click(screen.getByRole("button", { name: /Try downloading again/ }));
  expect(native.sent("max_prepare")).toHaveLength(1);
  expect(await screen.findByText(/: 0%/)).toBeTruthy();
});
