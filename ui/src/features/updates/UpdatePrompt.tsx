import { BlockingDialog } from "@/controls";
import { useT } from "@/i18n";
import { UpdatePanel } from "./UpdatePanel";
import { isModal, useUpdates, wantsPrompt } from "./updater";
import "./UpdatePrompt.css";

export function UpdatePrompt() {
  const t = useT();
  const updates = useUpdates();
  if (!wantsPrompt(updates)) {
    return null;
  }
  return isModal(updates.snapshot) ? (
    <BlockingDialog className="update-dialog" title={t("updates.title")}>
      <UpdatePanel />
    </BlockingDialog>
  ) : (
    <aside className="update-banner">
      <UpdatePanel />
    </aside>
  );
}
