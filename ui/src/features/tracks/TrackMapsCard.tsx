import { useState } from "react";
import { currentBridge, engineCommand, tryRequest } from "@/bridge/bridge";
import type { WorldSummary } from "@/bridge/methods/tracks";
import { buildSettings } from "@/buildSettings";
import { Button, Card, DisclosureButton, Heading, Hint } from "@/controls";
import { localeOf, useLanguage, useT, type Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { refreshBoards } from "@/features/boards/store";
import { useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";
import { clearTrackGeometry } from "@/trackmap/outlines";
import { useReply } from "@/state/useReply";
import { downloadText, updateTracks, type Progress, type UpdateOutcome } from "./updateTracks";

function progressText(t: Translate, progress: Progress): string {
  if (progress.step === "downloading") {
    return t("tracks.progress.downloading", { n: progress.n, total: progress.total });
  }
  return t(progress.step === "checking" ? "tracks.progress.checking" : "tracks.progress.building");
}

export function announce(t: Translate, outcome: UpdateOutcome): void {
  if (outcome.kind === "failed") {
    toast(t("tracks.failed", { error: nativeErrorText(outcome.error) }), "warning");
  } else if (outcome.kind === "updated") {
    toast(t("tracks.updated", { n: outcome.improved }), "success");
  } else {
    toast(t("tracks.upToDate"), "success");
  }
}

/** A calendar date shown at its noon, so that no time zone moves it to another day. */
function dateText(built: string | undefined, locale: string): string {
  const date = built ? new Date(`${built}T12:00:00`) : null;
  return date && !Number.isNaN(date.getTime()) ? date.toLocaleDateString(locale) : "—";
}

/** The circuits that come with the app carry no date: only an update downloads and dates them. */
function worldText(t: Translate, world: WorldSummary | null | undefined, locale: string): string {
  if (!world) {
    return t("tracks.pack.worldNone");
  }
  return world.built
    ? t("tracks.pack.world", { n: world.circuits, date: dateText(world.built, locale) })
    : t("tracks.pack.worldCarried", { n: world.circuits });
}

/** Where the maps come from and under which licences: in technical mode at once, else on demand. */
function MapSources() {
  const t = useT();
  const technical = useSettings((settings) => settings.technical);
  const [open, setOpen] = useState(false);
  if (technical) {
    return (
      <>
        <Heading>{t("tracks.sources")}</Heading>
        <Hint>{t("tracks.credits")}</Hint>
      </>
    );
  }
  return (
    <>
      <DisclosureButton label={t("tracks.sources")} open={open} onToggle={() => setOpen(!open)} />
      {open && <Hint>{t("tracks.credits")}</Hint>}
    </>
  );
}

/** The summaries of the installed maps and the button that downloads newer ones. */
export function TrackMapsCard({ gameId, onUpdated }: { gameId: string; onUpdated(): void }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const [progress, setProgress] = useState<string | null>(null);
  const [version, setVersion] = useState(0);
  const summaries = useReply(
    async () => {
      const [pack, world] = await Promise.all([
        gameId === "gt7" ? tryRequest("track_pack_info", { game: "gt7" }) : null,
        tryRequest("track_world_info"),
      ]);
      return { pack, world };
    },
    [gameId],
    version,
  );
  const { pack, world } = summaries.data ?? {};
  const tip = [
    pack &&
      t("tracks.pack.summary", {
        layouts: pack.layouts,
        surveyed: pack.surveyed,
        date: dateText(pack.built, locale),
      }),
    worldText(t, world, locale),
  ]
    .filter(Boolean)
    .join(" ");
  const hasAddresses = Boolean(buildSettings.gt7TracksUrl || buildSettings.worldTracksUrl);
  const canDownload = currentBridge().kind !== "none" && hasAddresses;

  async function update() {
    const outcome = await updateTracks({
      worldUrl: buildSettings.worldTracksUrl,
      gt7Url: buildSettings.gt7TracksUrl,
      download: downloadText,
      call: (method, params) => currentBridge().call(method, params) as never,
      progress: (step) => setProgress(progressText(t, step)),
      built: new Date().toISOString().slice(0, 10),
    });
    announce(t, outcome);
    // Whatever arrived is in use from now on, even after a failed step.
    clearTrackGeometry();
    void refreshBoards({ force: true });
    void engineCommand({ type: "trackPacksChanged" });
    setVersion((current) => current + 1);
    setProgress(null);
    onUpdated();
  }

  return (
    <Card>
      <Heading tip={tip}>{t("tracks.maps")}</Heading>
      {canDownload && (
        <div className="row">
          <Button
            icon="Download"
            disabled={progress !== null}
            tip={t("tracks.updateTip")}
            onClick={() => void update()}
          >
            {progress ?? t("tracks.update")}
          </Button>
        </div>
      )}
      {!hasAddresses && <Hint>{t("tracks.noDownloads")}</Hint>}
      <MapSources />
    </Card>
  );
}
