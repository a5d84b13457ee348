import { BlockingDialog, ProgressBar } from "@/controls";
import { useT } from "@/i18n";
import "./MaintenanceOverlay.css";

export function MaintenanceOverlay() {
  const t = useT();
  return (
    <BlockingDialog className="maintenance-overlay" title={t("maintenance.title")}>
      <p>{t("maintenance.hint")}</p>
      <ProgressBar label={t("maintenance.title")} />
    </BlockingDialog>
  );
}
