import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { loadSettings, saveSettingsNow, startSavingSettings } from "./saving";
import { setSettings, useSettings } from "./store";

beforeEach(() => {
  vi.useFakeTimers();
  useSettings.setState(useSettings.getInitialState());
  return startSavingSettings();
});
afterEach(() => vi.useRealTimers());

test("changes close together are saved once, and an undone change not at all", async () => {
  const native = fakeNativeSide();
  await loadSettings();
  setSettings({ theme: "oled" });
  await vi.advanceTimersByTimeAsync(399);
  setSettings({ uiScale: 1.25 });
  await vi.advanceTimersByTimeAsync(400);
  setSettings({ uiScale: 1 });
  setSettings({ uiScale: 1.25 });
  await vi.runAllTimersAsync();

  const saved = native.sent("save_app_settings").map(({ json }) => JSON.parse(json));
  expect(saved).toMatchObject([{ theme: "oled", uiScale: 1.25 }]);
  expect(saved[0]).not.toHaveProperty("loaded");
});

test("the defaults are never saved over settings that could not be read", async () => {
  const native = fakeNativeSide({
    load_app_settings: () => Promise.reject(new Error("app data is being updated")),
  });
  expect(await loadSettings()).toBe(false);
  setSettings({ theme: "oled" });
  await vi.runAllTimersAsync();
  await saveSettingsNow();
  expect(native.sent("save_app_settings")).toEqual([]);
});

test("a failed save is reported, and tried again", async () => {
  const save = vi.fn().mockRejectedValueOnce(new Error("disk full"));
  fakeNativeSide({ save_app_settings: save });
  await loadSettings();
  setSettings({ theme: "oled" });
  await expect(saveSettingsNow()).rejects.toThrow("disk full");
  await saveSettingsNow();
  expect(save).toHaveBeenCalledTimes(2);
});
