import { clamp } from "@/base/numbers";
import type { UpdateSnapshot } from "@/bridge/methods/updater";
import { Banner, Button, Heading, Hint, ProgressBar } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import {
  applyUpdate,
  checkForUpdate,
  dismissAvailable,
  isBusy,
  restartForUpdate,
  updatesSupported,
  useUpdates,
} from "./updater";
import "./UpdatePanel.css";

interface PartProps {
  snapshot: UpdateSnapshot | null;
  inSettings: boolean;
}

function statusKey(snapshot: UpdateSnapshot | null): TextKey | null {
  if (snapshot?.restartRequired) {
    return "updates.restartRequired";
  }
  switch (snapshot?.phase) {
    case "checking":
    case "downloading":
    case "preparing":
    case "installing":
      return `updates.${snapshot.phase}`;
    default:
      return snapshot?.available
        ? null
        : snapshot?.phase === "idle"
          ? "updates.idle"
          : "updates.initial";
  }
}

function DownloadProgress({
  snapshot: { downloadedBytes, totalBytes },
}: {
  snapshot: UpdateSnapshot;
}) {
  const t = useT();
  const percent = totalBytes
    ? clamp(Math.round((downloadedBytes / totalBytes) * 100), 0, 100)
    : undefined;
  return (
    <div className="row">
      <ProgressBar percent={percent} label={t("updates.downloading")} />
      {percent !== undefined && <span className="mono">{percent}%</span>}
    </div>
  );
}

function Actions({ snapshot, inSettings }: PartProps) {
  const t = useT();
  const busy = isBusy(snapshot);
  if (snapshot?.restartRequired) {
    return (
      <Button variant="primary" onClick={restartForUpdate}>
        {t("updates.restart")}
      </Button>
    );
  }
  return (
    <>
      {snapshot?.available && (
        <Button variant="primary" disabled={busy} onClick={applyUpdate}>
          {t("updates.apply")}
        </Button>
      )}
      {inSettings && (
        <Button icon="RefreshCw" disabled={busy} onClick={checkForUpdate}>
          {t("updates.check")}
        </Button>
      )}
      {!inSettings && !busy && (
        <Button variant="ghost" onClick={dismissAvailable}>
          {t("updates.later")}
        </Button>
      )}
    </>
  );
}

/** `inSettings` adds the current version, the release notes and the button that checks. */
export function UpdatePanel({ inSettings = false }: { inSettings?: boolean }) {
  const t = useT();
  const { snapshot, showError } = useUpdates();
  const unsupported = updatesSupported() ? snapshot?.unsupportedReason : "platform";
  if (unsupported) {
    return inSettings && <Hint>{t(`updates.unsupported.${unsupported}`)}</Hint>;
  }
  const available = snapshot?.available;
  const status = statusKey(snapshot);
  return (
    <div className="update-panel">
      <Heading>
        {available ? t("updates.available", { version: available.version }) : t("updates.title")}
      </Heading>
      {inSettings && snapshot && (
        <Hint>{t("updates.version", { version: snapshot.currentVersion })}</Hint>
      )}
      {status && <p role="status">{t(status)}</p>}
      {snapshot?.phase === "downloading" && <DownloadProgress snapshot={snapshot} />}
      {showError && snapshot?.error && (
        <Banner tone="err">{t(`updates.error.${snapshot.error.code}`)}</Banner>
      )}
      {snapshot?.blocker && <Banner>{t(`updates.blocker.${snapshot.blocker}`)}</Banner>}
      {inSettings && available?.notes && (
        <details>
          <summary>{available.version}</summary>
          <p>{available.notes}</p>
        </details>
      )}
      {available && !isBusy(snapshot) && <Hint>{t("updates.hint")}</Hint>}
      <div className="row">
        <Actions snapshot={snapshot} inSettings={inSettings} />
      </div>
    </div>
  );
}
