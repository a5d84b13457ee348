/** Which game's dashboards are in the store: loading them, switching, and keeping up with others. */
import { request } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import { currentLanguage, t } from "@/i18n";
import { setSettings, useSettings } from "@/settings/store";
import { isFollowing } from "@/state/following";
import { toast } from "@/state/toasts";
import type { GameId } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { parseDocument } from "./parse";
import { flushSaves } from "./saving";
import { showDocument, useDocument } from "./store";
import { defaultDocument, defaultScreenNames } from "./templates";
import type { DashboardDocument } from "./types";

export interface LoadedDocument {
  doc: DashboardDocument;
  /** Nothing was stored for the game yet. */
  fresh: boolean;
}

/**
 * The document for a game's stored text. An unreadable one gives the templates, but not as `fresh`:
 * the stored file is left alone until the user edits something.
 */
export function readStoredDocument(text: string | null, game: GameId): LoadedDocument {
  const language = currentLanguage();
  const parsed = text === null ? null : parseDocument(text, defaultScreenNames(language));
  if (parsed?.ok) {
    return { doc: parsed.value, fresh: false };
  }
  if (parsed) {
    log("warn", `dashboard of ${game} could not be read; using the templates`);
  }
  return { doc: defaultDocument(language, game), fresh: !parsed };
}

/** Leaves the store alone. Shows a failure, and rejects with it. */
export async function loadDocument(game: GameId): Promise<LoadedDocument> {
  const text = await request("load_document", { game }).catch((error: unknown) => {
    toast(t("error.loadDocument"), "error");
    throw error;
  });
  return readStoredDocument(text, game);
}

/**
 * Loads a game's dashboards into the store, dropping whatever it holds. While this app follows a
 * driver, the driver's state decides which dashboards a window shows, and the store is left alone.
 */
export async function openDashboard(game: GameId): Promise<void> {
  if (isFollowing()) {
    return;
  }
  const { doc, fresh } = await loadDocument(game);
  if (!isFollowing()) {
    showDocument(doc, game, { unsaved: fresh });
  }
}

function isShowing(game: GameId): boolean {
  const state = useDocument.getState();
  return state.doc !== null && state.game === game;
}

async function saveAndOpen(game: GameId): Promise<void> {
  await flushSaves();
  const { doc, fresh } = await loadDocument(game);
  await flushSaves();
  showDocument(doc, game, { unsaved: fresh && !isFollowing() });
  if (!isFollowing() && useSettings.getState().game !== game) {
    setSettings({ game });
  }
}

let wantedGame: GameId = "gt7";
let switching: Promise<void> | null = null;

async function reachWantedGame(): Promise<void> {
  while (!isShowing(wantedGame)) {
    await saveAndOpen(wantedGame);
  }
}

/** Saves pending edits, then shows the game's dashboards. Of overlapping requests the last wins. */
export function switchGame(game: GameId): Promise<void> {
  wantedGame = game;
  if (!switching && isShowing(game)) {
    return Promise.resolve();
  }
  switching ??= reachWantedGame().finally(() => (switching = null));
  return switching;
}

/** Takes over what another window saved, unless this one has edits of its own. */
export async function reloadSyncedDocument(game: GameId): Promise<void> {
  const { dirty, revision } = useDocument.getState();
  if (dirty || !isShowing(game)) {
    return;
  }
  const { doc } = await loadDocument(game);
  const now = useDocument.getState();
  const editedMeanwhile = now.revision !== revision && (now.dirty || now.past.length > 0);
  if (isShowing(game) && !editedMeanwhile) {
    showDocument(doc, game);
  }
}

/** Names the stream of telemetry while there is one. */
function streamOf({ source, state, game }: EngineStatus): string | null {
  const receiving = state === "CONNECTED" || state === "PACKETS_RECEIVED";
  return source === "none" || (source === "live" && !receiving) ? null : `${source}:${game}`;
}

/** Switches to the game whose telemetry starts to flow. Returns how to stop. */
export function followSourceGame(): () => void {
  let lastStream: string | null = null;
  return live.subscribe("status", () => {
    const { status } = live;
    const stream = status && streamOf(status);
    const started = stream !== null && stream !== lastStream;
    lastStream = stream;
    if (
      status &&
      started &&
      !isFollowing() &&
      (status.source !== "live" || useSettings.getState().gameAuto)
    ) {
      switchGame(status.game).catch(() => undefined);
    }
  });
}
