import { IconButton, type IconName } from "@/controls";
import { useT } from "@/i18n";
import { setPage, type Page } from "@/state/navigation";
import { FloatingPanel } from "./FloatingPanel";

export interface PageLink {
  page: Page;
  icon: IconName;
}

/** The viewer has no top bar; these icons lead to the other pages. */
export function PageBar({ pages }: { pages: readonly PageLink[] }) {
  const t = useT();
  return (
    <FloatingPanel
      positionKey="viewer.nav"
      className="viewer-nav"
      role="navigation"
      aria-label={t("viewer.nav")}
    >
      {pages
        .filter(({ page }) => page !== "dashboard")
        .map(({ page, icon }) => (
          <IconButton
            key={page}
            data-page={page}
            icon={icon}
            label={t(`nav.${page}`)}
            onClick={() => setPage(page)}
          />
        ))}
    </FloatingPanel>
  );
}
