import type { StoredSession } from "@/bridge/methods/sessions";
import { currentBridge, engineCommand } from "@/bridge/bridge";
import { Button, Hint } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { openRecording } from "@/platform/files";
import { useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { useLive } from "@/state/live";
import { openAnalysis, setPage } from "@/state/navigation";
import { sizeText } from "./library";

const NOT_RECORDABLE = ["DISCONNECTED", "UDP_PORT_BUSY", "DECRYPTION_ERROR"];

interface SessionToolbarProps {
  rows: readonly StoredSession[];
  /** The engineer's copy under way: which session of how many. */
  copying: { index: number; count: number } | null;
  /** What the recordings take on disk, when known. */
  recordingsBytes: number | undefined;
  onImport(): void;
  onCopy(rows: readonly StoredSession[]): void;
}

export function SessionToolbar({
  rows,
  copying,
  recordingsBytes,
  onImport,
  onCopy,
}: SessionToolbarProps) {
  const t = useT();
  const language = useLanguage();
  const following = useFollowing((state) => state.following);
  const technical = useSettings((settings) => settings.technical);
  // The engine sends its status four times a second: the bar follows only the parts it shows.
  const source = useLive("status", (status) => status?.source);
  const connection = useLive("status", (status) => status?.state);
  const recording = useLive("status", (status) => status?.recording ?? false);

  const recordable =
    source === "live" && connection !== undefined && !NOT_RECORDABLE.includes(connection);
  async function openFile() {
    const path = await openRecording();
    if (path) {
      await engineCommand({ type: "loadReplay", path });
      setPage("dashboard");
    }
  }

  return (
    <div className="row session-head">
      {recording ? (
        <Button icon="CircleStop" onClick={() => void engineCommand({ type: "stopRecording" })}>
          {t("sessions.stopRecord")}
        </Button>
      ) : (
        <Button
          icon="CircleDot"
          disabled={!recordable}
          tip={t("sessions.recordTip")}
          onClick={() => void engineCommand({ type: "startRecording" })}
        >
          {t("sessions.record")}
        </Button>
      )}
      {currentBridge().native && (
        <Button icon="FolderOpen" onClick={openFile}>
          {t("sessions.openFile")}
        </Button>
      )}
      {!following && (
        <Button icon="FileUp" tip={t("sessions.importTip")} onClick={onImport}>
          {t("sessions.import")}
        </Button>
      )}
      {following && rows.some((row) => row.laps > 0) && (
        <Button icon="Download" disabled={copying !== null} onClick={() => onCopy(rows)}>
          {copying && copying.count > 1
            ? t("sessions.copying", { n: `${copying.index}/${copying.count}` })
            : t("sessions.copyAll")}
        </Button>
      )}
      <Button
        icon="GitCompareArrows"
        onClick={() => openAnalysis({ tab: "compare", compare: { a: null, b: null } })}
      >
        {t("sessions.compareLaps")}
      </Button>
      {technical && recordingsBytes !== undefined && (
        <Hint>
          {t("sessions.storage", { size: sizeText(recordingsBytes, localeOf(language)) })}
        </Hint>
      )}
    </div>
  );
}
