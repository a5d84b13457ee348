/** The game overlay's two global shortcuts, which only the desktop shell's main window registers. */
import { currentBridge, tryRequest } from "@/bridge/bridge";
import { isOverlayPage } from "@/features/overlay/overlayPage";
import { t } from "@/i18n";
import { useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";

async function register(toggle: string, edit: string): Promise<void> {
  const answer = await tryRequest("overlay_shortcuts", { toggle, edit });
  for (const name of answer?.failed ?? []) {
    toast(t("overlay.shortcutTaken", { key: name === "toggle" ? toggle : edit }), "warning");
  }
}

/** Registers them now and again whenever either setting changes. */
export function registerOverlayShortcuts(): void {
  if (!currentBridge().native || isOverlayPage()) {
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
