import { useCallback, useEffect, useState } from "react";
import { isRecord } from "@/base/json";
import { Banner, Button, ConfirmDialog, Field, Heading, Hint, Input, Select } from "@/controls";
import { localeOf, useLanguage } from "@/i18n";
import type { Account, Team } from "./account";
import {
  challengeErrorKey,
  challengeText,
  consistencyText,
  lapTimeText,
  timeOf,
  type ChallengeTextKey,
} from "./challengeTexts";
import { readAll, useServiceActions } from "./useServiceActions";
import "./ChallengesPanel.css";

const PAGE_SIZE = 50;
const MAX_TITLE = 80;
const DAY_MS = 86_400_000;

type Scope = "global" | "team";
type Metric = "bestLap" | "consistency";

interface ChallengeSummary {
  id: number;
  title: string;
  scope: Scope;
  metric: Metric;
}

interface BoardRow {
  rank: number;
  name: string;
  username: string;
  score: number;
  meanMs: number;
  laps: number;
}

interface Board {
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
const isSummary = (item: unknown): item is ChallengeSummary =>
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

const isSource = (item: unknown): item is Source =>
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

/** A local date-time input's value. */
function localInput(ms: number): string {
  const date = new Date(ms - new Date(ms).getTimezoneOffset() * 60_000);
  return date.toISOString().slice(0, 16);
}

const textOf = (value: unknown) => (typeof value === "string" ? value : "");
const idOf = (value: unknown) => (typeof value === "number" ? value : null);

function readBoard(reply: unknown): Board | null {
  const shown = isRecord(reply) && isRecord(reply.challenge) ? reply.challenge : null;
  if (!isRecord(reply) || !shown || !isSummary(shown)) {
    return null;
  }
  const items = Array.isArray(reply.items) ? reply.items.filter(isBoardRow) : [];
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
    total: typeof reply.total === "number" ? reply.total : items.length,
  };
}

/** Challenges of the online service with their result boards; at the foot of the Online page. */
export function ChallengesPanel({ account, team }: { account: Account; team: Team | undefined }) {
  const language = useLanguage();
  const say = (key: ChallengeTextKey) => challengeText(language, key);
  const locale = localeOf(language);

  const { busy, error, call, act: run, isAlive } = useServiceActions();
  const act = (work: () => Promise<void>) =>
    run(async () => {
      setResult(null);
      await work();
    });
  const [result, setResult] = useState<"improved" | "unchanged" | null>(null);
  const [list, setList] = useState<{ items: ChallengeSummary[]; total: number; offset: number }>({
    items: [],
    total: 0,
    offset: 0,
  });
  const [sources, setSources] = useState<Source[]>([]);
  const [board, setBoard] = useState<Board | null>(null);
  const [entering, setEntering] = useState<number | null>(null);
  const [enterConsent, setEnterConsent] = useState(false);
  const [asking, setAsking] = useState<"withdraw" | "remove" | null>(null);
  const [creating, setCreating] = useState(false);
  const [form, setForm] = useState(() => ({
    scope: "global" as Scope,
    metric: "bestLap" as Metric,
    title: "",
    source: null as number | null,
    start: localInput(Date.now() - DAY_MS),
    end: localInput(Date.now() + 7 * DAY_MS),
    consent: false,
  }));

  const loadList = useCallback(
    async (offset: number) => {
      const reply = await call("challenge.list", { teamId: team?.id ?? null, offset });
      const items =
        isRecord(reply) && Array.isArray(reply.items) ? reply.items.filter(isSummary) : [];
      const total = isRecord(reply) && typeof reply.total === "number" ? reply.total : items.length;
      if (isAlive()) {
        setList({ items, total, offset });
      }
    },
    [call, isAlive, team?.id],
  );

  const loadSources = useCallback(async () => {
    const reply = await call("challenge.sources", {});
    if (isAlive()) {
      setSources(Array.isArray(reply) ? reply.filter(isSource) : []);
    }
  }, [call, isAlive]);

  const loadBoard = useCallback(
    async (challengeId: number, offset: number) => {
      const shown = readBoard(await call("challenge.get", { challengeId, offset }));
      if (isAlive()) {
        setBoard(shown);
      }
    },
    [call, isAlive],
  );

  useEffect(() => {
    void act(() => readAll([loadList(0), loadSources()]));
    // Opening once for this account and team.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const challenge = board?.challenge;
  const entrySources = challenge ? sourcesFor(challenge, sources) : [];
  const enteringSource = entrySources.find((source) => source.id === entering) ?? entrySources[0];
  const mayRemove =
    challenge !== undefined &&
    (challenge.creatorId === account.id ||
      (challenge.scope === "team" && challenge.teamId === team?.id && team.role === "owner"));
  const teamAllowed = team !== undefined && team.role !== "driver";
  const creatable = sources.filter(
    (source) =>
      hasKnownContext(source) && (form.scope !== "team" || source.teamId === (team?.id ?? null)),
  );
  const creatingSource = creatable.find((source) => source.id === form.source) ?? creatable[0];

  const scoreText = (row: BoardRow) =>
    challenge?.metric === "consistency" ? consistencyText(row.score) : lapTimeText(row.score);
  const dateText = (value: unknown) => {
    const ms = timeOf(value);
    return ms === null ? "—" : new Date(ms).toLocaleString(locale);
  };
  const sourceLabel = (source: Source) =>
    [
      source.summary.gameId,
      source.summary.trackName,
      source.summary.carName,
      new Date(source.summary.startedMs).toLocaleString(locale),
    ]
      .filter(Boolean)
      .join(" · ");
  const labelOf = (summary: ChallengeSummary) =>
    [summary.title, say(summary.scope), say(summary.metric)].join(" · ");

  const submit = () =>
    act(async () => {
      if (!challenge || !enteringSource) {
        return;
      }
      const reply = await call("challenge.submit", {
        challengeId: challenge.id,
        sessionId: enteringSource.id,
        confirmPublic: enterConsent,
      });
      setEnterConsent(false);
      await loadBoard(challenge.id, 0);
      setResult(isRecord(reply) && reply.improved === true ? "improved" : "unchanged");
    });

  const create = () =>
    act(async () => {
      if (!creatingSource) {
        return;
      }
      const reply = await call("challenge.create", {
        title: form.title.trim(),
        scope: form.scope,
        metric: form.metric,
        sessionId: creatingSource.id,
        startsMs: new Date(form.start).getTime(),
        endsMs: new Date(form.end).getTime(),
        confirmPublic: form.consent,
      });
      setForm((before) => ({ ...before, title: "", consent: false }));
      setEnterConsent(false);
      await loadList(0);
      if (isRecord(reply) && typeof reply.id === "number") {
        await loadBoard(reply.id, 0);
      }
    });

  const page = (offset: number, total: number, go: (offset: number) => void) => (
    <div className="row">
      <Button disabled={busy || offset === 0} onClick={() => go(Math.max(0, offset - PAGE_SIZE))}>
        {say("previous")}
      </Button>
      <Button disabled={busy || offset + PAGE_SIZE >= total} onClick={() => go(offset + PAGE_SIZE)}>
        {say("next")}
      </Button>
    </div>
  );

  return (
    <section className="challenges-panel card">
      <div className="row">
        <Heading>{say("title")}</Heading>
        <Button
          icon="RefreshCw"
          disabled={busy}
          onClick={() =>
            void act(async () => {
              setBoard(null);
              await readAll([loadList(list.offset), loadSources()]);
            })
          }
        >
          {say("refresh")}
        </Button>
      </div>
      <Hint>{say("notice")}</Hint>
      <details>
        <summary>{say("rules")}</summary>
        <p>{say("ruleText")}</p>
        <p>{say("limits")}</p>
      </details>
      {busy && <Hint role="status">{say("working")}</Hint>}
      {error && <Banner tone="err">{say(challengeErrorKey(error))}</Banner>}
      {result && <p role="status">{say(result)}</p>}

      {list.items.length > 0 ? (
        <Field label={say("select")}>
          <Select
            value={challenge?.id ?? -1}
            disabled={busy}
            options={[
              { value: -1, label: say("choose") },
              ...list.items.map((item) => ({ value: item.id, label: labelOf(item) })),
            ]}
            onChange={(id) => {
              if (id >= 0) {
                void act(async () => {
                  setEntering(null);
                  setEnterConsent(false);
                  await loadBoard(id, 0);
                });
              }
            }}
          />
        </Field>
      ) : (
        <Hint>{say("empty")}</Hint>
      )}
      {page(list.offset, list.total, (offset) => void act(() => loadList(offset)))}

      {board && challenge && (
        <div className="challenge-board">
          <Heading>{challenge.title}</Heading>
          <Hint>{[say(challenge.scope), say(challenge.metric), challenge.gameId].join(" · ")}</Hint>
          <Hint>{`${challenge.carName} · ${challenge.trackName}`}</Hint>
          <p>{`${say("period")}: ${dateText(challenge.startsAt)} — ${dateText(challenge.endsAt)}`}</p>
          <Hint>{`${say("timezone")}: ${Intl.DateTimeFormat().resolvedOptions().timeZone}`}</Hint>
          {board.items.length > 0 ? (
            <div className="challenge-table">
              <table>
                <thead>
                  <tr>
                    <th>{say("rank")}</th>
                    <th className="challenge-driver">{say("driver")}</th>
                    <th>{say("score")}</th>
                    <th>{say("mean")}</th>
                    <th>{say("laps")}</th>
                  </tr>
                </thead>
                <tbody>
                  {board.items.map((row) => (
                    <tr key={`${row.rank}-${row.username}`}>
                      <td>{row.rank}</td>
                      <td className="challenge-driver">
                        <strong>{row.name}</strong>
                        <br />
                        {`@${row.username}`}
                      </td>
                      <td className="mono">{scoreText(row)}</td>
                      <td className="mono">{lapTimeText(row.meanMs)}</td>
                      <td>{row.laps}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          ) : (
            <Hint>{say("noResults")}</Hint>
          )}
          {page(
            board.offset,
            board.total,
            (offset) => void act(() => loadBoard(challenge.id, offset)),
          )}

          {entrySources.length > 0 && enteringSource ? (
            <div className="challenge-form">
              <Field label={say("source")}>
                <Select
                  value={enteringSource.id}
                  options={entrySources.map((source) => ({
                    value: source.id,
                    label: sourceLabel(source),
                  }))}
                  onChange={(id: number) => setEntering(id)}
                />
              </Field>
              {challenge.scope === "global" && (
                <label className="challenge-consent">
                  <input
                    type="checkbox"
                    checked={enterConsent}
                    onChange={(event) => setEnterConsent(event.target.checked)}
                  />
                  <span>{say("consent")}</span>
                </label>
              )}
              <Button
                variant="primary"
                disabled={busy || (challenge.scope === "global" && !enterConsent)}
                onClick={() => void submit()}
              >
                {say("submit")}
              </Button>
            </div>
          ) : (
            <Hint>{say("noSource")}</Hint>
          )}
          <div className="row">
            <Button disabled={busy} onClick={() => setAsking("withdraw")}>
              {say("withdraw")}
            </Button>
            {mayRemove && (
              <Button variant="danger" disabled={busy} onClick={() => setAsking("remove")}>
                {say("remove")}
              </Button>
            )}
          </div>
        </div>
      )}

      <details open={creating} onToggle={(event) => setCreating(event.currentTarget.open)}>
        <summary>{say("create")}</summary>
        <Hint>{say("limits")}</Hint>
        {sources.some(hasKnownContext) ? (
          <div className="challenge-form">
            <Field label={say("name")}>
              <Input
                value={form.title}
                maxLength={MAX_TITLE}
                required
                onChange={(title) => setForm({ ...form, title })}
              />
            </Field>
            <Field label={say("scope")}>
              <Select
                value={form.scope}
                options={[
                  { value: "global" as Scope, label: say("global") },
                  ...(teamAllowed ? [{ value: "team" as Scope, label: say("team") }] : []),
                ]}
                onChange={(scope) => setForm({ ...form, scope, consent: false, source: null })}
              />
            </Field>
            <Field label={say("metric")}>
              <Select
                value={form.metric}
                options={[
                  { value: "bestLap" as Metric, label: say("bestLap") },
                  { value: "consistency" as Metric, label: say("consistency") },
                ]}
                onChange={(metric) => setForm({ ...form, metric })}
              />
            </Field>
            {creatingSource && (
              <Field label={say("context")}>
                <Select
                  value={creatingSource.id}
                  options={creatable.map((source) => ({
                    value: source.id,
                    label: sourceLabel(source),
                  }))}
                  onChange={(source) => setForm({ ...form, source })}
                />
              </Field>
            )}
            <Field label={say("start")}>
              <Input
                type="datetime-local"
                value={form.start}
                onChange={(start) => setForm({ ...form, start })}
              />
            </Field>
            <Field label={say("end")}>
              <Input
                type="datetime-local"
                value={form.end}
                onChange={(end) => setForm({ ...form, end })}
              />
            </Field>
            <Hint>{`${say("timezone")}: ${Intl.DateTimeFormat().resolvedOptions().timeZone}`}</Hint>
            {form.scope === "global" && (
              <label className="challenge-consent">
                <input
                  type="checkbox"
                  checked={form.consent}
                  onChange={(event) => setForm({ ...form, consent: event.target.checked })}
                />
                <span>{say("createConsent")}</span>
              </label>
            )}
            <Button
              variant="primary"
              disabled={
                busy ||
                !creatingSource ||
                !form.title.trim() ||
                (form.scope === "global" && !form.consent)
              }
              onClick={() => void create()}
            >
              {say("create")}
            </Button>
          </div>
        ) : (
          <Hint>{say("noSource")}</Hint>
        )}
      </details>

      {asking && challenge && (
        <ConfirmDialog
          question={say(asking === "withdraw" ? "withdrawConfirm" : "removeConfirm")}
          confirm={say(asking)}
          onCancel={() => setAsking(null)}
          onConfirm={() => {
            const what = asking;
            setAsking(null);
            void act(async () => {
              if (what === "withdraw") {
                await call("challenge.withdraw", { challengeId: challenge.id });
                await loadBoard(challenge.id, 0);
              } else {
                await call("challenge.delete", { challengeId: challenge.id });
                setBoard(null);
                await loadList(0);
              }
            });
          }}
        />
      )}
    </section>
  );
}
