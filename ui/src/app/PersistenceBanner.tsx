import { useState } from "react";
import { engineCommand } from "@/bridge/bridge";
import { Banner, Button } from "@/controls";
import { useT } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { useFollowing } from "@/state/following";
import { firstFailedSave, usePendingSaves } from "@/state/pendingSaves";
import "./PersistenceBanner.css";

/** Shows for as long as a lap or a session could not be stored. */
export function PersistenceBanner() {
  const t = useT();
  const failed = usePendingSaves(firstFailedSave);
  const following = useFollowing((link) => link.following);
  const [retrying, setRetrying] = useState(false);
  if (!failed) {
    return null;
  }

  async function retry() {
    setRetrying(true);
    await engineCommand({ type: "retryPersistence" });
    setRetrying(false);
  }

  return (
    <Banner
      className="persistence-banner"
      title={t("history.saveFailed")}
      action={
        !following && (
          <Button icon="RotateCcw" disabled={retrying} onClick={retry}>
            {t("error.retry")}
          </Button>
        )
      }
    >
      <p>{t(failed.heldInMemory ? "history.heldInMemoryHint" : "history.keptOnDiskHint")}</p>
      <p className="mono muted">{nativeErrorText(failed.detail)}</p>
    </Banner>
  );
}
