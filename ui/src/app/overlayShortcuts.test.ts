// @vitest-environment jsdom
import { beforeEach, expect, test } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { patchSettings, useSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { registerOverlayShortcuts } from "./overlayShortcuts";

const toastTexts = () => useToasts.getState().toasts.map(({ text }) => text);
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  useSettings.setState(useSettings.getInitialState());
  useToasts.setState({ toasts: [] });
});

test("the main window registers both shortcuts, again on each change, and names those refused", async () => {
  const native = fakeNativeSide({
    overlay_shortcuts: ({ toggle }) => ({ failed: toggle === "Alt+F1" ? ["toggle"] : [] }),
  });
  registerOverlayShortcuts();
  await settle();
  expect(native.sent("overlay_shortcuts")).toEqual([
    { toggle: "Ctrl+Shift+O", edit: "Ctrl+Shift+E" },
  ]);
  expect(toastTexts()).toEqual([]);

  patchSettings("shortcuts", { overlayToggle: "Alt+F1" });
  patchSettings("shortcuts", { next: "PageDown" });
  await settle();
  expect(native.sent("overlay_shortcuts")).toEqual([
    { toggle: "Ctrl+Shift+O", edit: "Ctrl+Shift+E" },
    { toggle: "Alt+F1", edit: "Ctrl+Shift+E" },
  ]);
  expect(toastTexts()).toEqual([
    "Couldn't use Alt+F1: another program already uses that combination. Pick another in Settings → Shortcuts.",
  ]);
});

test("the game overlay window registers nothing", async () => {
  const native = fakeNativeSide();
  window.__CORVANE_OVERLAY__ = { screen: 5, native: true };
  registerOverlayShortcuts();
  delete window.__CORVANE_OVERLAY__;
  await settle();
  expect(native.sent("overlay_shortcuts")).toEqual([]);
});
