import { useState } from "react";
import { Banner, Button, Card, Heading } from "@/controls";
import { useT } from "@/i18n";
import { forgetRestoreReport, storedRestoreReport } from "./maintenance";
import { restoredText, warningTexts } from "./restoreText";
import "./RestoreReportPanel.css";

/**
 * Comes back after every reload of this window until it is dismissed. However many warnings it
 * holds, they scroll below a head that keeps Dismiss in view, and over the dashboard it floats, so
 * that the screen keeps the size the driver laid it out for.
 */
export function RestoreReportPanel() {
  const t = useT();
  const [report, setReport] = useState(storedRestoreReport);
  if (!report) {
    return null;
  }

  function dismiss() {
    forgetRestoreReport();
    setReport(undefined);
  }

  return (
    <Card className="restore-report">
      <div className="restore-report-head">
        <Heading>{t("backup.reportTitle")}</Heading>
        <Button onClick={dismiss}>{t("backup.dismissReport")}</Button>
      </div>
      <div className="restore-report-body">
        <p role="status">{restoredText(t, report)}</p>
        {report.setupsAdded ? <p>{t("backup.setups", { count: report.setupsAdded })}</p> : null}
        {warningTexts(t, report.warnings).map((text) => (
          <Banner key={text}>{text}</Banner>
        ))}
      </div>
    </Card>
  );
}
