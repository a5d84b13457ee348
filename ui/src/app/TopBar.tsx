import { IconButton, Logo } from "@/controls";
import { LinkPill } from "@/features/engineer/LinkPill";
import { StatusBadge } from "@/features/connection/StatusBadge";
import { useT } from "@/i18n";
import { canDetach, openPane } from "@/platform/panes";
import { useNavigation } from "@/state/navigation";
import { toastError } from "@/state/toasts";
import { Navigation } from "./Navigation";
import "./TopBar.css";

export function TopBar() {
  const t = useT();
  const page = useNavigation((navigation) => navigation.page);
  return (
    <header className="topbar">
      <Logo className="brand" height={24} />
      <Logo className="brand-symbol" variant="symbol" height={24} />
      <Navigation />
      <span className="topbar-title">{t(`nav.${page}`)}</span>
      <div className="topbar-right">
        {canDetach(page) && (
          <IconButton
            icon="AppWindow"
            label={t("pane.detach")}
            onClick={() => openPane(page).catch(toastError)}
          />
        )}
        <LinkPill />
        <span className="topbar-status" data-tour="status">
          <StatusBadge />
        </span>
      </div>
    </header>
  );
}
