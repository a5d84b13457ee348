/** The braking boards that drivers have marked: the community's list and the user's own marks. */
import { create } from "zustand";
import { errorText } from "@/base/errors";
import { isRecord, parseJson } from "@/base/json";
import { isFiniteNumber } from "@/base/numbers";
import { localStore } from "@/base/webStorage";
import { tryRequest } from "@/bridge/bridge";
import type { GameId } from "@/telemetry/games";
import { isSameBoard, type CommunityBoard, type PlacedBoard } from "./placement";

const STORAGE_KEY = "corvane.boards.v1";
const LIST_FRESH_MS = 6 * 3_600_000;
const RETRY_AFTER_MS = 10 * 60_000;
const MARKS_PER_REQUEST = 50;
const MAX_VERSION_LENGTH = 32;

export interface SubmittedMark extends PlacedBoard {
  trackName: string;
  entryM: number | null;
  estimatedM: number | null;
  alongM: number | null;
  corner: number | null;
}

export interface NewMark extends SubmittedMark {
  gameId: GameId;
}

export interface BoardMark extends NewMark {
  id: string;
  createdMs: number;
  sent: boolean;
}

interface StoredBoards {
  community: readonly CommunityBoard[];
  fetchedMs: number;
  mine: readonly BoardMark[];
}

/** The online service's part. A failure rejects with the service's error code as its message. */
export interface BoardsService {
  signedIn(): boolean;
  publicList(): Promise<{ boards?: unknown }>;
  submit(batch: { gameId: GameId; appVersion: string; marks: SubmittedMark[] }): Promise<unknown>;
}

function isPlacedBoard(entry: unknown): entry is PlacedBoard & Record<string, unknown> {
  return (
    isRecord(entry) &&
    typeof entry.trackKey === "string" &&
    [entry.n, entry.x, entry.z].every(isFiniteNumber) &&
    typeof entry.left === "boolean" &&
    typeof entry.feet === "boolean"
  );
}

const placedBoards = (list: unknown) => (Array.isArray(list) ? list.filter(isPlacedBoard) : []);

function readCommunity(list: unknown): CommunityBoard[] {
  return placedBoards(list).map(({ trackKey, n, x, z, left, feet, count }) => {
    return { trackKey, n, x, z, left, feet, count: isFiniteNumber(count) ? count : 1 };
  });
}

function readStored(text: string | null): StoredBoards {
  const parsed = parseJson(text);
  const stored = isRecord(parsed) ? parsed : {};
  return {
    community: readCommunity(stored.community),
    fetchedMs: isFiniteNumber(stored.fetchedMs) ? stored.fetchedMs : 0,
    mine: placedBoards(stored.mine) as unknown as BoardMark[],
  };
}

/** The stored text as this window last saw it. */
let knownText = localStore.get(STORAGE_KEY);
let service: BoardsService | null = null;
let fetching: Promise<void> | null = null;
let failedMs = -Infinity;

export const useBoards = create<StoredBoards & { sending: boolean; error: string | null }>(() => ({
  ...readStored(knownText),
  sending: false,
  error: null,
}));

/** The boards, with whatever another window has stored since this one last looked. */
function latest(): StoredBoards {
  const text = localStore.get(STORAGE_KEY);
  if (text !== knownText) {
    knownText = text;
    useBoards.setState(readStored(text));
  }
  const { community, fetchedMs, mine } = useBoards.getState();
  return { community, fetchedMs, mine };
}

// Another window's marks show here as soon as it has stored them.
globalThis.addEventListener?.("storage", (event) => {
  if (event.key === STORAGE_KEY || event.key === null) {
    latest();
  }
});

function change(update: (boards: StoredBoards) => Partial<StoredBoards>): void {
  const before = latest();
  const after = { ...before, ...update(before) };
  useBoards.setState(after);
  localStore.set(STORAGE_KEY, JSON.stringify(after));
  knownText = localStore.get(STORAGE_KEY);
}

/** Until the online client has called this, marks are made and kept but go nowhere. */
export function setBoardsService(online: BoardsService | null): void {
  service = online;
}

/** Whether marks would go out now: an online account is signed in. */
export function canSendMarks(): boolean {
  return service?.signedIn() ?? false;
}

export function addMark(fields: NewMark): BoardMark {
  const createdMs = Date.now();
  const id = `${createdMs.toString(36)}-${Math.random().toString(36).slice(2, 8).padEnd(6, "0")}`;
  const mark = { ...fields, id, createdMs, sent: false };
  change(({ mine }) => ({ mine: [...mine, mark] }));
  return mark;
}

export function removeMark(id: string): void {
  change(({ mine }) => ({ mine: mine.filter((mark) => mark.id !== id) }));
}

async function fetchCommunity(online: BoardsService): Promise<void> {
  try {
    const community = readCommunity((await online.publicList()).boards);
    const approved = (mark: BoardMark) =>
      mark.sent && community.some((board) => isSameBoard(board, mark));
    change(({ mine }) => ({
      community,
      fetchedMs: Date.now(),
      mine: mine.filter((mark) => !approved(mark)),
    }));
  } catch {
    failedMs = Date.now();
  }
}

/** Fetches the community's list unless it is fresh or has just failed. Never rejects. */
export async function refreshBoards({ force = false } = {}): Promise<void> {
  const now = Date.now();
  const due = now - latest().fetchedMs >= LIST_FRESH_MS && now - failedMs >= RETRY_AFTER_MS;
  if (service && (force || due)) {
    fetching ??= fetchCommunity(service).finally(() => (fetching = null));
    await fetching;
  }
}

function submittedForm(mark: BoardMark): SubmittedMark {
  const { trackKey, trackName, n, feet, left, x, z, entryM, estimatedM, alongM, corner } = mark;
  return {
    trackKey,
    trackName,
    n,
    feet,
    left,
    x,
    z,
    entryM,
    estimatedM,
    corner,
    alongM: alongM ?? null,
  };
}

function* batchesOf(marks: readonly BoardMark[]) {
  const gameOf = (mark: BoardMark) => mark.gameId ?? "gt7";
  for (const gameId of new Set(marks.map(gameOf))) {
    const ofGame = marks.filter((mark) => gameOf(mark) === gameId);
    while (ofGame.length > 0) {
      yield { gameId, batch: ofGame.splice(0, MARKS_PER_REQUEST) };
    }
  }
}

/** Sends the unsent marks until a request fails, and resolves with how many went. */
export async function sendMarks(): Promise<number> {
  const online = service;
  const unsent = latest().mine.filter((mark) => !mark.sent);
  if (unsent.length === 0 || !online?.signedIn() || useBoards.getState().sending) {
    return 0;
  }
  useBoards.setState({ sending: true, error: null });
  let sent = 0;
  try {
    const info = await tryRequest("app_info");
    const appVersion = info?.appVersion.slice(0, MAX_VERSION_LENGTH) ?? "";
    for (const { gameId, batch } of batchesOf(unsent)) {
      await online.submit({ gameId, appVersion, marks: batch.map(submittedForm) });
      const ids = new Set(batch.map((mark) => mark.id));
      change(({ mine }) => ({
        mine: mine.map((mark) => (ids.has(mark.id) ? { ...mark, sent: true } : mark)),
      }));
      sent += batch.length;
    }
  } catch (error) {
    useBoards.setState({ error: errorText(error) || "unavailable" });
  }
  useBoards.setState({ sending: false });
  return sent;
}
