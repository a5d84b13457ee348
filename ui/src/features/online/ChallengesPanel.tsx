import { useCallback, useEffect, useState } from "react";
import { isRecord } from "@/base/json";
import { Banner, Button, ConfirmDialog, Field, Heading, Hint, Select } from "@/controls";
import { localeOf, useLanguage } from "@/i18n";
import type { Account, Team } from "./account";
import { readPage } from "./client";
import {
  isSource,
  isSummary,
  readBoard,
  sourceLabel,
  sourcesFor,
  type Board,
  type BoardRow,
  type ChallengeSummary,
  type Source,
} from "./challenges";
import {
  challengeErrorKey,
  challengeText,
  consistencyText,
  lapTimeText,
  timeOf,
  type ChallengeTextKey,
} from "./challengeTexts";
import { NewChallengeForm, type NewChallenge } from "./NewChallengeForm";
import { readAll, useServiceActions } from "./useServiceActions";
import "./ChallengesPanel.css";

const PAGE_SIZE = 50;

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

  const loadList = useCallback(
    async (offset: number) => {
      const reply = await call("challenge.list", { teamId: team?.id ?? null, offset });
      if (isAlive()) {
        setList({ ...readPage(reply, isSummary), offset });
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

  const scoreText = (row: BoardRow) =>
    challenge?.metric === "consistency"
      ? consistencyText(row.score, language)
      : lapTimeText(row.score);
  const dateText = (value: unknown) => {
    const ms = timeOf(value);
    return ms === null ? "—" : new Date(ms).toLocaleString(locale);
  };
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

  const create = (asked: NewChallenge, clear: () => void) =>
    act(async () => {
      const reply = await call("challenge.create", asked);
      clear();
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
                    label: sourceLabel(source, locale),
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

      <NewChallengeForm
        sources={sources}
        team={team}
        busy={busy}
        onCreate={(asked, clear) => void create(asked, clear)}
      />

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
