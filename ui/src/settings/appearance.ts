import { ticker } from "@/telemetry/ticker";
import type { Settings } from "./document";
import { useSettings } from "./store";

function apply({ language, uiScale, theme, antialias, viewerFps }: Settings): void {
  const root = document.documentElement;
  root.lang = language;
  root.dataset.theme = theme;
  root.style.setProperty("--ui-scale", String(uiScale));
  root.classList.toggle("no-aa", !antialias);
  ticker.setRate(viewerFps);
}

/** Makes the window look, and redraw, as the settings say. Returns how to stop. */
export function followAppearance(): () => void {
  apply(useSettings.getState());
  return useSettings.subscribe(apply);
}
