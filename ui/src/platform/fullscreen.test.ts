// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { setSettings } from "@/settings/store";
import { setFullscreen, useFullscreen } from "./fullscreen";

it.each([
  [null, "fullscreen", { fullscreen: true, monitor: null, borderless: false }],
  [1, "borderless", { fullscreen: true, monitor: 1, borderless: true }],
] as const)("goes full screen on monitor %s as %s", async (monitor, style, expected) => {
  const native = fakeNativeSide();
  setSettings({ fullscreenMonitor: monitor, fullscreenStyle: style });
  await setFullscreen(true);
  setSettings({
    fullscreenMonitor: DEFAULT_SETTINGS.fullscreenMonitor,
    fullscreenStyle: DEFAULT_SETTINGS.fullscreenStyle,
  });
  expect(native.sent("set_fullscreen")).toEqual([expected]);
});

it("follows the shell's full screen through resizes, asking one question at a time", async () => {
  let answer: (on: boolean) => void = () => undefined;
  const native = fakeNativeSide({
    is_fullscreen: () => new Promise<boolean>((resolve) => (answer = resolve)),
  });
  const { result } = renderHook(() => useFullscreen());
  for (let resize = 0; resize < 5; resize++) {
    window.dispatchEvent(new Event("resize"));
  }
  await act(async () => answer(true));
  await act(async () => answer(true));
  expect(native.sent("is_fullscreen")).toHaveLength(2);
  expect(result.current.on).toBe(true);
});
