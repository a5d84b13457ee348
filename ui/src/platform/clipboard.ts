import { t } from "@/i18n";
import { toast } from "@/state/toasts";

/** Copies, and says whether it worked; some windows refuse the clipboard. */
export async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    toast(t("overlay.copied"), "success");
  } catch {
    toast(t("remote.copyManually"), "warning");
  }
}
