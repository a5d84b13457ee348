import { Button, Card, Hint, Toggle } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { setSettings, useSettings } from "@/settings/store";
import { openAnalysis, setPage } from "@/state/navigation";
import { cancelSync, runSyncPass, useLibrarySync } from "./librarySync";
import { disconnect } from "./link";
import { showLinkError } from "./LinkParts";
import { useRemoteRole } from "./role";

function SyncStatus({ connected }: { connected: boolean }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const { busy, progress, result, error, lastSync } = useLibrarySync();
  const count = progress ?? result;
  const line = busy
    ? t("librarySync.checking", {
        n: progress?.scanned ?? 0,
        total: progress?.total ?? 0,
        copied: progress?.copied ?? 0,
      })
    : result
      ? t("librarySync.updated", { n: result.copied })
      : t(connected ? "librarySync.ready" : "librarySync.waiting");
  return (
    <>
      <p data-testid="library-sync-status">{line}</p>
      {lastSync !== null && (
        <Hint>{t("librarySync.last", { date: new Date(lastSync).toLocaleString(locale) })}</Hint>
      )}
      {count?.limited && <Hint>{t("librarySync.limit")}</Hint>}
      {error && (
        <Hint className="tone-err">
          {t("librarySync.failed")} {nativeErrorText(error)}
        </Hint>
      )}
    </>
  );
}

/** Copies of a followed driver's completed sessions, to study once the link has ended. */
export function LibrarySyncCard() {
  const t = useT();
  const link = useRemoteRole((state) => state.status);
  const source = useLibrarySync((state) => state.source);
  const busy = useLibrarySync((state) => state.busy);
  const automatic = useSettings((settings) => settings.librarySyncSource);
  const connected = link.role === "engineer" && link.state === "connected";
  return (
    <Card className="engineer-card" data-testid="library-sync">
      <h2>{t("librarySync.title")}</h2>
      {link.role === "engineer" ? (
        <>
          <Hint>{t("librarySync.help")}</Hint>
          <div className="row">
            {busy ? (
              <Button onClick={cancelSync}>{t("librarySync.cancel")}</Button>
            ) : (
              <Button
                variant="primary"
                disabled={!connected || !source}
                onClick={() => void runSyncPass(true)}
              >
                {t("librarySync.download")}
              </Button>
            )}
            <Button
              onClick={() => {
                cancelSync();
                void disconnect().then(
                  () => openAnalysis({ tab: "compare" }),
                  (error: unknown) => showLinkError(error, t),
                );
              }}
            >
              {t("librarySync.offline")}
            </Button>
          </div>
          <Toggle
            label={t("librarySync.auto")}
            checked={!!source && automatic === source.id}
            disabled={!source}
            onChange={(on) => setSettings({ librarySyncSource: on && source ? source.id : "" })}
          />
          <Hint>{t("librarySync.scope")}</Hint>
          <SyncStatus connected={connected} />
        </>
      ) : (
        <>
          <Hint>{t("librarySync.collector")}</Hint>
          <Button icon="FolderOpen" onClick={() => setPage("sessions")}>
            {t("librarySync.openSessions")}
          </Button>
        </>
      )}
    </Card>
  );
}
