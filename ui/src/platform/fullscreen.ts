import { currentBridge, request, tryRequest } from "@/bridge/bridge";
import { useSettings } from "@/settings/store";

export async function isFullscreen(): Promise<boolean> {
  return currentBridge().native
    ? (await tryRequest("is_fullscreen")) === true
    : Boolean(document.fullscreenElement);
}

/** On the monitor and in the style of the user's settings. Rejects when the system refuses. */
export async function setFullscreen(fullscreen: boolean): Promise<void> {
  if (currentBridge().native) {
    const { fullscreenMonitor: monitor, fullscreenStyle } = useSettings.getState();
    const borderless = fullscreenStyle === "borderless";
    await request("set_fullscreen", { fullscreen, monitor, borderless });
  } else if (fullscreen) {
    await document.documentElement.requestFullscreen();
  } else if (document.fullscreenElement) {
    await document.exitFullscreen();
  }
}
