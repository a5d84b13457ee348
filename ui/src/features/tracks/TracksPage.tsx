import { useEffect, useState } from "react";
import { currentBridge, engineCommand, tryRequest } from "@/bridge/bridge";
import {
  Badge,
  Banner,
  Button,
  Card,
  EmptyState,
  Field,
  Heading,
  Hint,
  IconButton,
  Page,
  TextInput,
} from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { openTextFile, saveTextFile } from "@/platform/files";
import { useDriversGame, useHasData, useLive } from "@/state/live";
import { toastError } from "@/state/toasts";
import { capabilitiesOf, type GameId } from "@/telemetry/games";
import type { TrackListItem } from "@/telemetry/records";
import { trackDisplayName } from "@/telemetry/wording";
import { MAX_SECTOR_BOUNDARIES } from "./preview";
import { exportFileName, trackFileOf } from "./trackFile";
import { refreshBoards } from "@/features/boards/store";
import { BoardMarkingCard } from "./BoardMarkingCard";
import { CatalogueCard } from "./CatalogueCard";
import { TrackMapsCard } from "./TrackMapsCard";
import { TrackPreview } from "./TrackPreview";
import "./TracksPage.css";

async function exportTrack(track: TrackListItem, gameId: GameId): Promise<void> {
  const own =
    currentBridge().kind === "none"
      ? undefined
      : await tryRequest("track_json", { id: track.id, game: gameId });
  let content = trackFileOf(track);
  if (typeof own === "string") {
    content = own;
  } else if (own) {
    content = JSON.stringify(own, null, 2);
  }
  await saveTextFile(exportFileName(track.name), content, "Corvane track", "json");
}

async function importTrack(): Promise<void> {
  const json = await openTextFile("JSON", "json");
  if (json !== null) {
    await engineCommand({ type: "trackImport", json });
  }
}

function TrackDetail({ track, gameId }: { track: TrackListItem; gameId: GameId }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const rename = (name: string, layout: string) =>
    void engineCommand({ type: "trackRename", id: track.id, name, layout });
  const percentText = (boundary: number) =>
    `${(boundary * 100).toLocaleString(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })}%`;
  const setSectors = (boundaries: number[]) =>
    void engineCommand({ type: "trackSetSectors", id: track.id, boundaries });
  return (
    <Card className="track-detail">
      <Field label={t("tracks.name")}>
        <TextInput value={track.name} onChange={(name) => rename(name, track.layout)} />
      </Field>
      <Field label={t("tracks.layout")}>
        <TextInput value={track.layout} onChange={(layout) => rename(track.name, layout)} />
      </Field>
      <TrackPreview
        track={track}
        gameId={gameId}
        onSectors={setSectors}
        label={t("tracks.preview")}
      />
      <Hint>{t("tracks.fromTelemetry")}</Hint>
      <dl className="track-stats">
        <dt>{t("tracks.length")}</dt>
        <dd>
          {(track.lengthM / 1000).toLocaleString(locale, {
            minimumFractionDigits: 3,
            maximumFractionDigits: 3,
          })}{" "}
          km
        </dd>
        <dt>{t("tracks.samples")}</dt>
        <dd>{track.sampleCount}</dd>
        <dt>{t("tracks.saved")}</dt>
        <dd>{new Date(track.created).toLocaleDateString(locale)}</dd>
      </dl>
      <Heading tip={t("tracks.sectors.help")}>{t("tracks.sectors")}</Heading>
      {track.sectors.length > 0 && (
        <div className="row">
          {track.sectors.map((boundary, index) => (
            <span key={boundary} className="track-sector">
              S{index + 2} @ {percentText(boundary)}
              <IconButton
                icon="X"
                size={12}
                label={t("tracks.sectors.remove", { n: index + 2 })}
                onClick={() => setSectors(track.sectors.filter((_, at) => at !== index))}
              />
            </span>
          ))}
          <Button variant="ghost" onClick={() => setSectors([])}>
            {t("tracks.sectors.clear")}
          </Button>
        </div>
      )}
      {track.sectors.length >= MAX_SECTOR_BOUNDARIES && (
        <Hint>{t("tracks.sectors.full", { n: MAX_SECTOR_BOUNDARIES })}</Hint>
      )}
      <div className="row">
        <Button
          icon="Copy"
          onClick={() => void engineCommand({ type: "trackDuplicate", id: track.id })}
        >
          {t("tracks.duplicate")}
        </Button>
        <Button icon="Download" onClick={() => void exportTrack(track, gameId).catch(toastError)}>
          {t("tracks.export")}
        </Button>
        <Button
          variant="danger"
          icon="Trash2"
          onClick={() => void engineCommand({ type: "trackDelete", id: track.id })}
        >
          {t("tracks.delete")}
        </Button>
      </div>
    </Card>
  );
}

/** The tracks the app has learned or imported for the current game, and the downloaded maps. */
export function TracksPage() {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  // The library is the engine's, so the catalogue and the marks must be of its game too.
  const game = useDriversGame();
  const tracks = useLive("tracks");
  const hasData = useHasData();
  // Without a live game the engine knows no track, but nothing is being learned either.
  const learning = useLive("session", (session) => session?.track.learning === true) && hasData;
  const [picked, setPicked] = useState<string | null>(null);
  const [mapsVersion, setMapsVersion] = useState(0);
  // The store skips the fetch while its list is fresh.
  useEffect(() => void refreshBoards(), []);
  const selected =
    tracks.find((track) => track.id === picked) ??
    tracks.find((track) => track.current) ??
    tracks[0];
  return (
    <Page
      title={t("tracks.title")}
      actions={
        <Button icon="Upload" onClick={() => void importTrack().catch(toastError)}>
          {t("tracks.import")}
        </Button>
      }
    >
      <TrackMapsCard gameId={game.id} onUpdated={() => setMapsVersion((version) => version + 1)} />
      <CatalogueCard
        gameId={game.id}
        version={mapsVersion}
        libraryNames={tracks.map((track) => track.name)}
      />
      {learning && (
        <Banner>
          {t("tracks.learning")} · {t("learningTrack.help")}
        </Banner>
      )}
      {selected ? (
        <div className="track-library">
          <div className="track-list" role="list">
            {tracks.map((track) => (
              <button
                key={track.id}
                type="button"
                role="listitem"
                className="track-item"
                aria-current={track === selected}
                onClick={() => setPicked(track.id)}
              >
                <strong>{trackDisplayName(track.name, language)}</strong>
                <span className="muted">
                  {track.layout && `${track.layout} · `}
                  {(track.lengthM / 1000).toLocaleString(locale, {
                    minimumFractionDigits: 2,
                    maximumFractionDigits: 2,
                  })}{" "}
                  km
                </span>
                {track.current && hasData && <Badge tone="ok">{t("tracks.current")}</Badge>}
              </button>
            ))}
          </div>
          <TrackDetail key={selected.id} track={selected} gameId={game.id} />
        </div>
      ) : (
        <EmptyState icon="Map" text={t("tracks.empty")} />
      )}
      {capabilitiesOf(game.id).boards && <BoardMarkingCard key={game.id} game={game} />}
    </Page>
  );
}
