/** Asks the native side which circuit a driven line lies on, once per line. */
import { create } from "zustand";
import { tryRequest } from "@/bridge/bridge";
import { onEvent } from "@/bridge/events";
import { useReply } from "@/state/useReply";
import type { GameId } from "@/telemetry/games";
import type { Point, TrackGeometry } from "./geometry";

const MIN_POINTS = 10;
const MAX_POINTS = 400;
const MAX_CACHED = 40;
const DEFAULT_MARK_SIZE_M = 1.5;
const SETTLE_MS = 100;

const answers = new Map<string, Promise<TrackGeometry | null>>();
/** Counts the times the cache was emptied, so that the views on screen ask again. */
const useGeneration = create(() => 0);
/** The emptying of the cache that the events of a change have asked for, while they still come. */
let settling: ReturnType<typeof setTimeout> | undefined;

function thinned(points: readonly Point[]): readonly Point[] {
  const stride = Math.max(1, Math.floor(points.length / MAX_POINTS));
  const strided = points.filter((_, index) => index % stride === 0);
  const step = Math.max(1, strided.length / MAX_POINTS);
  const picked = Array.from(
    { length: Math.min(MAX_POINTS, strided.length) },
    (_, index) => strided[Math.floor(index * step)],
  );
  return picked.filter((point) => point !== undefined);
}

function keyOf(points: readonly Point[], game: GameId | undefined, variant: number): string {
  const landmarks = [points[0], points[points.length >> 1], points.at(-1)];
  return [game ?? "*", variant, points.length, ...landmarks].join("|");
}

async function ask(
  path: readonly Point[],
  game: GameId | undefined,
): Promise<TrackGeometry | null> {
  const map = await tryRequest("track_map", { path, ...(game && { game }) });
  if (!map || !Array.isArray(map.left) || map.left.length !== map.right?.length) {
    return null;
  }
  return { ...map, markSize: map.markSize > 0 ? map.markSize : DEFAULT_MARK_SIZE_M };
}

/**
 * The circuit under a line of any length, or null when it is unknown or the request fails.
 * A new `variant` asks again for the same line.
 */
export function trackGeometry(
  points: readonly Point[],
  game?: GameId,
  variant = 0,
): Promise<TrackGeometry | null> {
  if (points.length < MIN_POINTS) {
    return Promise.resolve(null);
  }
  const key = keyOf(points, game, variant);
  let answer = answers.get(key);
  if (!answer) {
    if (answers.size > MAX_CACHED) {
      answers.clear();
    }
    answer = ask(thinned(points), game);
    answers.set(key, answer);
  }
  return answer;
}

/** For when what is known of a track has changed: a lap was driven, a track learned or edited. */
export function clearTrackGeometry(): void {
  clearTimeout(settling);
  settling = undefined;
  answers.clear();
  useGeneration.setState((generation) => generation + 1, true);
}

/**
 * One change of the library is told by events that come together: a lap's notice, then the list of
 * tracks when the lap learned or confirmed one. What they tell of is on disk before the first is
 * sent, so the cache is emptied once for them all, a moment after the first.
 */
function clearOnceSettled(): void {
  settling ??= setTimeout(clearTrackGeometry, SETTLE_MS);
}

// Every edit of the library comes back as a new list: a renamed track has another name and key.
onEvent("tracks", clearOnceSettled);

// A lap on a known track adds the surfaces it drove over to the track, which no list tells of.
onEvent("notice", (notice) => {
  if (notice.kind === "session" && ["lapCompleted", "trackLearned"].includes(notice.notice.kind)) {
    clearOnceSettled();
  }
});

/** Null while waiting. `points` need not keep its identity between renders. */
export function useTrackGeometry(
  points: readonly Point[],
  game?: GameId,
  variant = 0,
): TrackGeometry | null {
  const load = () => trackGeometry(points, game, variant);
  return useReply(load, [keyOf(points, game, variant)], useGeneration()).data ?? null;
}
