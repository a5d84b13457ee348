import { expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { setSettings } from "@/settings/store";
import { setFullscreen } from "./fullscreen";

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
