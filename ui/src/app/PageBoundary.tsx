import type { ReactNode } from "react";
import { Banner, Button, ErrorBoundary, Hint } from "@/controls";
import { BugReportButton } from "@/features/support/BugReportButton";
import { SupportButton } from "@/features/support/SupportButton";
import { useT } from "@/i18n";
import type { Incident } from "@/platform/incident";
import { setPage, type Page } from "@/state/navigation";
import "./PageBoundary.css";

function ErrorPage({
  page,
  incident,
  onRetry,
}: {
  page: Page;
  incident: Incident;
  onRetry(): void;
}) {
  const t = useT();
  return (
    <div className="page page-error">
      <Banner title={t("error.page")}>{t("error.pageHint")}</Banner>
      <div className="row">
        <BugReportButton incident={incident} variant="primary" />
        <Button icon="RotateCcw" onClick={onRetry}>
          {t("error.retry")}
        </Button>
        {/* The dashboard has no top bar, so when it is the one that broke this is the only way out. */}
        {page === "dashboard" ? (
          <Button icon="Settings" onClick={() => setPage("settings")}>
            {t("nav.settings")}
          </Button>
        ) : (
          <Button icon="Gauge" onClick={() => setPage("dashboard")}>
            {t("error.home")}
          </Button>
        )}
        <SupportButton />
      </div>
      <Hint>{t("bugReport.id", { id: incident.id })}</Hint>
    </div>
  );
}

/** Keeps a page that fails to render from taking the window with it. */
export function PageBoundary({ page, children }: { page: Page; children: ReactNode }) {
  return (
    <ErrorBoundary
      where={`${page} page`}
      fallback={(incident, retry) => <ErrorPage page={page} incident={incident} onRetry={retry} />}
    >
      {children}
    </ErrorBoundary>
  );
}
