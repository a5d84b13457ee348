/** The dashboards of the current game in this window, with their edit history. */
import { create } from "zustand";
import { currentLanguage } from "@/i18n";
import { setCurrentGame } from "@/telemetry/currentGame";
import type { GameId } from "@/telemetry/games";
import { fillOverlayScreens } from "./templates";
import type { DashboardDocument } from "./types";

const HISTORY_DEPTH = 200;
/** Commits with one merge key that follow each other within this time are one undo step. */
const MERGE_WINDOW_MS = 1500;

export interface HistoryEntry {
  label: string;
  before: DashboardDocument;
  after: DashboardDocument;
  mergeKey?: string;
  at: number;
}

export interface DocumentState {
  /** Null until the first load. */
  doc: DashboardDocument | null;
  game: GameId;
  /** Oldest first. */
  past: readonly HistoryEntry[];
  /** The next one to redo first. */
  future: readonly HistoryEntry[];
  dirty: boolean;
  saving: boolean;
  /** Grows with every change of `doc`. */
  revision: number;
  lastSavedAt: number | null;
}

const NO_EDITS = { past: [], future: [], dirty: false, saving: false, lastSavedAt: null };

export const useDocument = create<DocumentState>(() => ({
  ...NO_EDITS,
  doc: null,
  game: "gt7",
  revision: 0,
}));

/**
 * Puts a game's document in the store with an empty history, and makes the game the one that texts
 * and formats speak of. An `unsaved` document is written by the next autosave.
 */
export function showDocument(doc: DashboardDocument, game: GameId, { unsaved = false } = {}): void {
  setCurrentGame(game);
  useDocument.setState(({ revision }) => ({
    ...NO_EDITS,
    doc: fillOverlayScreens(doc, currentLanguage(), game),
    game,
    dirty: unsaved,
    revision: revision + 1,
  }));
}

function setEdited(edit: Pick<DocumentState, "doc" | "past" | "future">): void {
  useDocument.setState(({ revision }) => ({ ...edit, dirty: true, revision: revision + 1 }));
}

/** Changes the document as one undo step. A change that returns the same document leaves no trace. */
export function commit(
  label: string,
  change: (doc: DashboardDocument) => DashboardDocument,
  mergeKey?: string,
): void {
  const { doc: before, past } = useDocument.getState();
  const after = before && change(before);
  if (!before || !after || after === before) {
    return;
  }
  const at = Date.now();
  const last = past.at(-1);
  const merges =
    mergeKey !== undefined && last?.mergeKey === mergeKey && at - last.at < MERGE_WINDOW_MS;
  const entries = merges
    ? [...past.slice(0, -1), { ...last, after, at }]
    : [...past, { label, before, after, mergeKey, at }];
  setEdited({ doc: after, past: entries.slice(-HISTORY_DEPTH), future: [] });
}

export function undo(): void {
  const { past, future } = useDocument.getState();
  const entry = past.at(-1);
  if (entry) {
    setEdited({ doc: entry.before, past: past.slice(0, -1), future: [entry, ...future] });
  }
}

export function redo(): void {
  const { past, future } = useDocument.getState();
  const [entry, ...rest] = future;
  if (entry) {
    setEdited({ doc: entry.after, past: [...past, entry], future: rest });
  }
}
