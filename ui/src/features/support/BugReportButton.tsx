import { useState } from "react";
import { buildSettings } from "@/buildSettings";
import { Button, type ButtonVariant } from "@/controls";
import { currentLanguage, useT, type TextKey } from "@/i18n";
import { currentPlatform } from "@/platform/device";
import type { Incident } from "@/platform/incident";
import { useNavigation } from "@/state/navigation";
import { currentGame } from "@/telemetry/currentGame";
import { openInBrowser, problemReportUrl } from "./links";
import "./BugReportButton.css";

interface BugReportButtonProps {
  incident?: Incident;
  /** The current page when absent. */
  screen?: string;
  variant?: ButtonVariant;
}

/** Resolves with what went wrong, if anything did. */
async function openForm({ incident, screen }: BugReportButtonProps): Promise<TextKey | null> {
  if (!buildSettings.webSite) {
    return "bugReport.unavailable";
  }
  try {
    const url = problemReportUrl(buildSettings.webSite, {
      language: currentLanguage(),
      game: currentGame(),
      version: buildSettings.version,
      platform: currentPlatform(),
      screen: screen ?? useNavigation.getState().page,
      incident,
    });
    await openInBrowser("open_bug_report", url);
    return null;
  } catch {
    return "bugReport.failed";
  }
}

export function BugReportButton(props: BugReportButtonProps) {
  const t = useT();
  const [opening, setOpening] = useState(false);
  const [failure, setFailure] = useState<TextKey | null>(null);

  async function open() {
    setOpening(true);
    setFailure(null);
    setFailure(await openForm(props));
    setOpening(false);
  }

  const label = props.incident ? "bugReport.error" : "bugReport.label";
  return (
    <>
      <Button
        icon="Bug"
        variant={props.variant}
        tip={t("bugReport.hint")}
        disabled={opening}
        onClick={open}
      >
        {t(opening ? "bugReport.opening" : label)}
      </Button>
      {failure && (
        <span className="bug-report-failure" role="alert">
          {t(failure)}
        </span>
      )}
    </>
  );
}
