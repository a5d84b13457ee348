import { saveDocument } from "@/bridge/bridge";
import { onFlush } from "@/bridge/flush";
import { documentWritesBlocked } from "@/state/following";
import { toastError } from "@/state/toasts";
import type { GameId } from "@/telemetry/games";
import { useDocument, type DocumentState } from "./store";

const AUTOSAVE_DELAY_MS = 800;

let autosave: ReturnType<typeof setTimeout> | undefined;
/** Settles when the last save asked for has; it never rejects. */
let queue = Promise.resolve();

/** An engineer's own dashboards must never be written over those of the driver they follow. */
const writesBlocked = documentWritesBlocked;

function updateIfShowing(
  game: GameId,
  change: (state: DocumentState) => Partial<DocumentState>,
): void {
  useDocument.setState((state) => (state.game === game ? change(state) : state));
}

async function write(json: string, game: GameId, revision: number): Promise<void> {
  updateIfShowing(game, () => ({ saving: true }));
  try {
    await saveDocument(json, game);
    updateIfShowing(game, (state) => ({
      lastSavedAt: Date.now(),
      dirty: state.dirty && state.revision !== revision,
    }));
  } catch (error) {
    toastError(error);
    throw error;
  } finally {
    updateIfShowing(game, () => ({ saving: false }));
  }
}

/** Saves the document as it is now, after any running save. Shows a failure, and rejects with it. */
export async function saveNow(): Promise<void> {
  const { doc, game, revision } = useDocument.getState();
  if (!doc || writesBlocked()) {
    return;
  }
  clearTimeout(autosave);
  const json = JSON.stringify(doc);
  const written = queue.then(() => write(json, game, revision));
  queue = written.catch(() => undefined);
  await written;
}

/** Resolves once nothing is left unsaved, edits made in the meantime included. */
export async function flushSaves(): Promise<void> {
  while (useDocument.getState().dirty) {
    if (writesBlocked()) {
      throw new Error("document writes blocked");
    }
    await saveNow();
  }
}

/** Saves shortly after every edit and before the window goes. Returns how to stop. */
export function startDocumentSaving(): () => void {
  // A failure has been shown by then, and the document stays unsaved for the next attempt.
  const saveQuietly = () => void flushSaves().catch(() => undefined);
  const schedule = ({ dirty }: DocumentState) => {
    clearTimeout(autosave);
    autosave = dirty
      ? setTimeout(() => void saveNow().catch(() => undefined), AUTOSAVE_DELAY_MS)
      : undefined;
  };
  schedule(useDocument.getState());
  const stopWatching = useDocument.subscribe((state, previous) => {
    if (state.revision !== previous.revision) {
      schedule(state);
    }
  });
  const stopFlushing = onFlush(flushSaves);
  window.addEventListener("beforeunload", saveQuietly);
  window.addEventListener("pagehide", saveQuietly);
  return () => {
    clearTimeout(autosave);
    stopWatching();
    stopFlushing();
    window.removeEventListener("beforeunload", saveQuietly);
    window.removeEventListener("pagehide", saveQuietly);
  };
}
