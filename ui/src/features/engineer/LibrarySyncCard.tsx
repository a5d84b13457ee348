import { Button, Card, Hint } from "@/controls";
import { useT } from "@/i18n";
import { openAnalysis, setPage } from "@/state/navigation";
import { showLinkError } from "./LinkParts";
import { disconnect } from "./link";
import { useRemoteRole } from "./role";

/** Copies of a followed driver's completed sessions, to study once the link has ended. */
export function LibrarySyncCard() {
  const t = useT();
  const following = useRemoteRole((state) => state.status.role === "engineer");
  return (
    <Card className="engineer-card" data-testid="library-sync">
      <h2>{t("librarySync.title")}</h2>
      {following ? (
        <>
          <Hint>{t("librarySync.help")}</Hint>
          <Button
            onClick={() =>
              void disconnect().then(
                () => openAnalysis({ tab: "compare" }),
                (error: unknown) => showLinkError(error, t),
              )
            }
          >
            {t("librarySync.offline")}
          </Button>
          <Hint>{t("librarySync.scope")}</Hint>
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
