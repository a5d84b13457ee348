/** What the online service says of challenges, read strictly: what no panel can show is dropped. */
import { isRecord } from "@/base/json";
import { readPage } from "./client";

export type Scope = "global" | "team";
export type Metric = "bestLap" | "consistency";

export interface ChallengeSummary {
  id: number;
  title: string;
  scope: Scope;
  metric: Metric;
}

export interface BoardRow {
  rank: number;
  name: string;
  username: string;
  score: number;
  meanMs: number;
  laps: number;
}

export interface Board {
  challenge: ChallengeSummary & {
    gameId: string;
    carKey: string;
    carName: string;
    trackKey: string;
    trackName: string;
    startsAt: unknown;
    endsAt: unknown;
    creatorId: number | null;
    teamId: number | null;
  };
  items: BoardRow[];
  offset: number;
  total: number;
}

export interface Source {
  id: number;
  teamId: number | null;
  summary: {
    gameId: string;
    carKey: string;
    trackKey: string;
    trackName: string;
    carName: string;
    startedMs: number;
  };
}

const SCOPES: readonly unknown[] = ["global", "team"] satisfies Scope[];
const METRICS: readonly unknown[] = ["bestLap", "consistency"] satisfies Metric[];

/** The panel has labels for these scopes and metrics only; a board row needs every number. */
export const isSummary = (item: unknown): item is ChallengeSummary =>
  isRecord(item) &&
  typeof item.id === "number" &&
  typeof item.title === "string" &&
  SCOPES.includes(item.scope) &&
  METRICS.includes(item.metric);

const isBoardRow = (row: unknown): row is BoardRow =>
  isRecord(row) &&
  typeof row.rank === "number" &&
  typeof row.name === "string" &&
  typeof row.username === "string" &&
  typeof row.score === "number" &&
  typeof row.meanMs === "number" &&
  typeof row.laps === "number";

export const isSource = (item: unknown): item is Source =>
  isRecord(item) && typeof item.id === "number" && isRecord(item.summary);

export const hasKnownContext = (source: Source) =>
  Boolean(source.summary.gameId && source.summary.carKey && source.summary.trackKey);

/** The sources that may enter a shown challenge: its context and, for a team one, its team. */
export function sourcesFor(board: Board["challenge"], sources: readonly Source[]): Source[] {
  return sources.filter(
    ({ summary, teamId }) =>
      summary.gameId === board.gameId &&
      summary.carKey === board.carKey &&
      summary.trackKey === board.trackKey &&
      (board.scope !== "team" || teamId === board.teamId),
  );
}

const textOf = (value: unknown) => (typeof value === "string" ? value : "");
const idOf = (value: unknown) => (typeof value === "number" ? value : null);

export function readBoard(reply: unknown): Board | null {
  const shown = isRecord(reply) && isRecord(reply.challenge) ? reply.challenge : null;
  if (!isRecord(reply) || !shown || !isSummary(shown)) {
    return null;
  }
  const { items, total } = readPage(reply, isBoardRow);
  return {
    challenge: {
      id: shown.id,
      title: shown.title,
      scope: shown.scope,
      metric: shown.metric,
      gameId: textOf(shown.gameId),
      carKey: textOf(shown.carKey),
      carName: textOf(shown.carName),
      trackKey: textOf(shown.trackKey),
      trackName: textOf(shown.trackName),
      startsAt: shown.startsAt,
      endsAt: shown.endsAt,
      creatorId: idOf(shown.creatorId),
      teamId: idOf(shown.teamId),
    },
    items,
    offset: typeof reply.offset === "number" ? reply.offset : 0,
    total,
  };
}

/** A shared session as the panels list it: game, track, car and when it began. */
export function sourceLabel(source: Source, locale: string): string {
  return [
    source.summary.gameId,
    source.summary.trackName,
    source.summary.carName,
    new Date(source.summary.startedMs).toLocaleString(locale),
  ]
    .filter(Boolean)
    .join(" · ");
}
