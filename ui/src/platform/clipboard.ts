import { t } from "@/i18n";
import { toast } from "@/state/toasts";

/**
 * Copies, and says in one toast whether it worked; some windows refuse the clipboard. `copied`
 * names what was copied, an address unless told otherwise.
 */
export async function copyText(text: string, copied = t("overlay.copied")): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    toast(copied, "success");
  } catch {
    toast(t("remote.copyManually"), "warning");
  }
}
