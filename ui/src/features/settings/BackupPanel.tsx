import { useEffect, useRef, useState } from "react";
import { currentBridge, request, tryRequest } from "@/bridge/bridge";
import type { BackupPreview } from "@/bridge/methods/backup";
import { Banner, Button, Checkbox, Heading, Hint } from "@/controls";
import { ADDRESS_WARNING, restoredText, warningTexts } from "@/features/maintenance/restoreText";
import { useT, type TextKey, type Translate } from "@/i18n";
import { useFollowing } from "@/state/following";
import "./BackupPanel.css";

const DEFAULT_ARCHIVE_NAME = "backup.gt7backup";

/** The panel already says that settings may hold addresses. */
function panelWarnings(t: Translate, warnings: readonly string[]): string[] {
  return warningTexts(
    t,
    warnings.filter((warning) => warning !== ADDRESS_WARNING),
  );
}

interface Outcome {
  status?: string;
  warnings?: string[];
  failure?: TextKey;
}

/** Backs the app's data up to an archive, and restores one after showing what it holds. */
export function BackupPanel() {
  const t = useT();
  const following = useFollowing((state) => state.following);
  const [includeRecordings, setIncludeRecordings] = useState(true);
  const [working, setWorking] = useState(false);
  const [preview, setPreview] = useState<BackupPreview | null>(null);
  const [replace, setReplace] = useState({ settings: false, dashboards: false });
  const [outcome, setOutcome] = useState<Outcome>({});
  // The archive that the native side holds open for us, to let go of when the panel goes.
  const held = useRef<string | null>(null);
  const shown = useRef(true);

  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
      if (held.current) {
        void tryRequest("backup_discard", { token: held.current });
        held.current = null;
      }
    };
  }, []);

  if (!currentBridge().native || following) {
    return <Hint>{t("backup.unavailable")}</Hint>;
  }

  async function run(operation: () => Promise<Outcome>, failure: TextKey) {
    if (working || following) {
      return;
    }
    setWorking(true);
    setOutcome({});
    try {
      const result = await operation();
      if (shown.current) {
        setOutcome(result);
      }
    } catch {
      if (shown.current) {
        setOutcome({ failure });
      }
    } finally {
      if (shown.current) {
        setWorking(false);
      }
    }
  }

  const exportBackup = () =>
    run(async () => {
      const saved = await request("backup_export", { includeRecordings });
      if (!saved.saved) {
        return {};
      }
      const { leftOut } = saved.preview;
      return {
        status:
          saved.location === "files"
            ? t("backup.savedToFiles", { name: saved.name || DEFAULT_ARCHIVE_NAME })
            : t("backup.exported"),
        warnings: leftOut.length > 0 ? [t("backup.leftOut", { paths: leftOut.join(", ") })] : [],
      };
    }, "backup.exportFailed");

  const chooseBackup = () =>
    run(async () => {
      const chosen = await request("backup_preview", {});
      if (chosen && !shown.current) {
        void tryRequest("backup_discard", { token: chosen.token });
      } else if (chosen) {
        held.current = chosen.token;
        setReplace({ settings: false, dashboards: false });
        setPreview(chosen);
      }
      return {};
    }, "backup.previewFailed");

  function letGo(): string | null {
    const token = held.current;
    held.current = null;
    setPreview(null);
    return token;
  }

  const restore = () =>
    run(async () => {
      const token = letGo();
      if (!token) {
        return {};
      }
      const report = await request("backup_restore", { token, options: replace });
      return { status: restoredText(t, report), warnings: panelWarnings(t, report.warnings) };
    }, "backup.restoreFailed");

  const cancel = () =>
    run(async () => {
      const token = letGo();
      if (token) {
        await request("backup_discard", { token });
      }
      return {};
    }, "backup.discardFailed");

  return (
    <div className="backup-panel">
      <Hint>{t("backup.stopWarning")}</Hint>
      <Hint>{t("backup.addressWarning")}</Hint>
      <Checkbox
        label={t("backup.includeRecordings")}
        checked={includeRecordings}
        disabled={working}
        onChange={setIncludeRecordings}
      />
      <div className="row">
        <Button icon="Download" disabled={working || preview !== null} onClick={exportBackup}>
          {t("backup.export")}
        </Button>
        <Button icon="FolderOpen" disabled={working || preview !== null} onClick={chooseBackup}>
          {t("backup.choose")}
        </Button>
      </div>
      {working && <p className="backup-working">{t("backup.working")}</p>}
      {preview && (
        <PreviewBlock
          preview={preview}
          replace={replace}
          disabled={working}
          onReplaceChange={setReplace}
          onRestore={restore}
          onCancel={cancel}
        />
      )}
      {outcome.status && <p className="backup-status">{outcome.status}</p>}
      {outcome.warnings?.map((warning) => (
        <Banner key={warning}>{warning}</Banner>
      ))}
      {outcome.failure && <Banner>{t(outcome.failure)}</Banner>}
    </div>
  );
}

interface PreviewBlockProps {
  preview: BackupPreview;
  replace: { settings: boolean; dashboards: boolean };
  disabled: boolean;
  onReplaceChange(replace: { settings: boolean; dashboards: boolean }): void;
  onRestore(): void;
  onCancel(): void;
}

function PreviewBlock({ preview, replace, disabled, ...actions }: PreviewBlockProps) {
  const t = useT();
  const { counts } = preview.preview.manifest;
  return (
    <div className="backup-preview">
      <Heading>{t("backup.preview")}</Heading>
      <p>
        {t("backup.counts", {
          sessions: counts.sessions,
          laps: counts.laps,
          references: counts.references,
          events: counts.events,
        })}
      </p>
      <p>
        {t("backup.files", {
          recordings: counts.recordings,
          dashboards: counts.dashboards,
          tracks: counts.tracks,
          versions: counts.versions,
        })}
      </p>
      <p>{t("backup.setups", { count: counts.setups })}</p>
      <p>{t("backup.conflicts", { count: preview.preview.conflictingSessions })}</p>
      {panelWarnings(t, preview.preview.warnings).map((warning) => (
        <Banner key={warning}>{warning}</Banner>
      ))}
      <Hint>{t("backup.confirm")}</Hint>
      <Checkbox
        label={t("backup.settings")}
        checked={replace.settings}
        disabled={disabled || !counts.settings}
        onChange={(settings) => actions.onReplaceChange({ ...replace, settings })}
      />
      <Checkbox
        label={t("backup.dashboards")}
        checked={replace.dashboards}
        disabled={disabled || counts.dashboards === 0}
        onChange={(dashboards) => actions.onReplaceChange({ ...replace, dashboards })}
      />
      <div className="row">
        <Button variant="primary" disabled={disabled} onClick={actions.onRestore}>
          {t("backup.restore")}
        </Button>
        <Button disabled={disabled} onClick={actions.onCancel}>
          {t("backup.cancel")}
        </Button>
      </div>
    </div>
  );
}
