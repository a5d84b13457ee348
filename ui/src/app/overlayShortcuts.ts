/** The game overlay's two global shortcuts, which only the desktop shell's main window registers. */
import { currentBridge, tryRequest } from "@/bridge/bridge";
import { t } from "@/i18n";
import { useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";

declare global {
  interface Window {
    /** Set by the shell in the game overlay window. */
    __CORVANE_OVERLAY__?: { screen: number; native: boolean };
  }
}

async function register(toggle: string, edit: string): Promise<void> {
  const answer = await tryRequest("overlay_shortcuts", { toggle, edit });
  for (const name of answer?.failed ?? []) {
    toast(t("overlay.shortcutTaken", { key: name === "toggle" ? toggle : edit }), "warning");
  }
}

/** Registers them now and again whenever either setting changes. */
export function registerOverlayShortcuts(): void {
  if (!currentBridge().native || window.__CORVANE_OVERLAY__) {
    return;
  }
  const { overlayToggle, overlayEdit } = useSettings.getState().shortcuts;
  void register(overlayToggle, overlayEdit);
  useSettings.subscribe(({ shortcuts }, before) => {
    const { overlayToggle: toggle, overlayEdit: edit } = shortcuts;
    if (toggle !== before.shortcuts.overlayToggle || edit !== before.shortcuts.overlayEdit) {
      void register(toggle, edit);
    }
  });
}
