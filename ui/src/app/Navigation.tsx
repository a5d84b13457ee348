import { useRef, useState } from "react";
import { classNames } from "@/base/classNames";
import { Icon, tipAttributes, useDialogFocus } from "@/controls";
import { useT } from "@/i18n";
import { setPage, useNavigation } from "@/state/navigation";
import { useNavItems, type NavItem } from "./navItems";
import "./Navigation.css";

/** The pages that the bottom bar of a narrow screen has no room for. */
function MoreSheet({ items, onClose }: { items: NavItem[]; onClose(): void }) {
  const t = useT();
  const sheet = useRef<HTMLDivElement>(null);
  useDialogFocus(sheet, onClose);
  return (
    <div className="nav-sheet-backdrop" onClick={onClose}>
      <div ref={sheet} className="nav-sheet" role="dialog" aria-label={t("nav.more")} tabIndex={-1}>
        {items.map(({ page, icon }) => (
          <button key={page} type="button" onClick={() => setPage(page)}>
            <Icon name={icon} size={18} />
            <strong>{t(`nav.${page}`)}</strong>
            <span>{t(`nav.tip.${page}`)}</span>
          </button>
        ))}
      </div>
    </div>
  );
}

export function Navigation() {
  const t = useT();
  const items = useNavItems();
  const current = useNavigation((navigation) => navigation.page);
  const [sheetOpen, setSheetOpen] = useState(false);
  const extras = items.filter((item) => !item.phone);
  const moreIsCurrent = sheetOpen || extras.some(({ page }) => page === current);

  return (
    <>
      <nav className="nav">
        {items.map(({ page, icon, phone }) => (
          <button
            key={page}
            type="button"
            className={classNames(
              "nav-item",
              phone ? "nav-phone" : "nav-extra",
              page === current && "on",
            )}
            aria-label={t(`nav.${page}`)}
            aria-current={page === current ? "page" : undefined}
            data-page={page}
            data-tour={`nav-${page}`}
            onClick={() => {
              setSheetOpen(false);
              setPage(page);
            }}
            {...tipAttributes(t(`nav.tip.${page}`), t(`nav.${page}`))}
          >
            <Icon name={icon} size={15} />
            <span className="nav-label">{t(`nav.${page}`)}</span>
            <span className="nav-short">{t(`nav.short.${page}`)}</span>
          </button>
        ))}
        <button
          type="button"
          className={classNames("nav-item nav-more", moreIsCurrent && "on")}
          aria-expanded={sheetOpen}
          data-tour="nav-more"
          onClick={() => setSheetOpen(!sheetOpen)}
        >
          <Icon name="Menu" size={15} />
          <span className="nav-short">{t("nav.more")}</span>
        </button>
      </nav>
      {sheetOpen && <MoreSheet items={extras} onClose={() => setSheetOpen(false)} />}
    </>
  );
}
