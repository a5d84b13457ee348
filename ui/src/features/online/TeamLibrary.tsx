import { useCallback, useEffect, useState } from "react";
import { isRecord } from "@/base/json";
import { currentBridge, request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Card, ConfirmDialog, Field, Heading, Hint, Select } from "@/controls";
import { localeOf, useLanguage, useT, type Translate } from "@/i18n";
import { openReport } from "@/state/navigation";
import { formatShortStart } from "../laps/wording";
import { OnlineError, readPage } from "./client";
import type { Account, Team } from "./account";
import { isSharedSession, type SharedSession } from "./sharedSessions";
import { FeedbackCard, FeedbackForm, isFeedback, type Feedback } from "./TeamFeedback";
import { libraryErrorKey } from "./texts";
import { readAll, useServiceActions } from "./useServiceActions";

const PAGE_SIZE = 50;

/** A completed session that the driver drove here. */
export const isShareable = (session: StoredSession) =>
  session.source === "live" &&
  !session.driver &&
  session.status === "closed" &&
  session.endedMs !== null &&
  session.laps > 0;

function dateText(ms: number, language: string) {
  return formatShortStart(ms, localeOf(language));
}

function sessionLabel(t: Translate, language: string, session: StoredSession) {
  return `${session.trackName} · ${session.carName} · ${dateText(session.startedMs, language)}`;
}

/**
 * The shared sessions of one team, sharing the driver's own, importing, and coach feedback. Give
 * it a new key for every account, team and `following`: it opens once.
 */
export function TeamLibrary({
  account,
  team,
  following,
}: {
  account: Account;
  team: Team;
  /** Following a driver: the local sessions are the driver's, neither to share nor to import. */
  following: boolean;
}) {
  const t = useT();
  const language = useLanguage();
  const { busy, error, call, act, isAlive } = useServiceActions();
  const [own, setOwn] = useState<{ items: StoredSession[]; total: number; offset: number }>({
    items: [],
    total: 0,
    offset: 0,
  });
  const [shared, setShared] = useState<{ items: SharedSession[]; total: number; offset: number }>({
    items: [],
    total: 0,
    offset: 0,
  });
  const [ownId, setOwnId] = useState<string | null>(null);
  const [sharedId, setSharedId] = useState<number | null>(null);
  const [feedback, setFeedback] = useState<Feedback[]>([]);
  const [asking, setAsking] = useState(false);

  const loadShared = useCallback(
    async (offset: number) => {
      const page = readPage(
        await call("session.list", { teamId: team.id, offset }),
        isSharedSession,
      );
      if (isAlive()) {
        setShared({ ...page, offset });
      }
    },
    [call, isAlive, team.id],
  );

  const loadOwn = useCallback(
    async (offset: number) => {
      if (currentBridge().kind === "none") {
        return;
      }
      const reply = await request("query_sessions", {
        filters: { origin: "own" },
        offset,
        limit: PAGE_SIZE,
        sort: "newest",
      });
      const items = reply.items.filter(isShareable);
      if (isAlive()) {
        setOwn({ items, total: reply.total, offset });
        setOwnId((chosen) =>
          items.some((row) => row.id === chosen) ? chosen : (items[0]?.id ?? null),
        );
      }
    },
    [isAlive],
  );

  const loadFeedback = useCallback(
    async (sessionId: number) => {
      const list = await call("feedback.list", { teamId: team.id, sessionId });
      if (isAlive()) {
        setFeedback(Array.isArray(list) ? list.filter(isFeedback) : []);
      }
    },
    [call, isAlive, team.id],
  );

  const readBoth = useCallback(
    (sharedOffset: number, ownOffset: number) =>
      act(() => readAll([loadShared(sharedOffset), following ? null : loadOwn(ownOffset)])),
    [act, following, loadOwn, loadShared],
  );

  useEffect(() => {
    void readBoth(0, 0);
    // Opening once: a new account, team or role brings a new library.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const chosenShared = shared.items.find((item) => item.id === sharedId);

  const choose = (id: number) =>
    void act(async () => {
      setSharedId(id);
      setFeedback([]);
      await loadFeedback(id);
    });

  const share = () =>
    act(async () => {
      const row = own.items.find((item) => item.id === ownId);
      if (!row || !isShareable(row)) {
        throw new OnlineError("invalidSession");
      }
      const json: unknown = await request("export_online_session", {
        sessionId: row.id,
        driver: account.name,
      });
      if (typeof json !== "string") {
        throw new OnlineError("invalidSession");
      }
      await call("session.upload", { teamId: team.id, json });
      await loadShared(0);
    });

  const importChosen = (sessionId: number) =>
    act(async () => {
      const reply = await call("session.get", { teamId: team.id, sessionId });
      if (!isRecord(reply) || typeof reply.json !== "string") {
        throw new OnlineError("invalidSession");
      }
      const imported = await request("import_session", { json: reply.json });
      openReport(imported.sessionId);
    });

  const feedbackAction = (method: string, params: object) =>
    void act(async () => {
      await call(method, params);
      if (sharedId !== null) {
        await loadFeedback(sharedId);
      }
    });

  const mayDeleteShared =
    chosenShared !== undefined && (chosenShared.driverId === account.id || team.role === "owner");

  return (
    <Card className="online-library">
      <div className="row">
        <Heading>{t("online.library")}</Heading>
        <Button
          icon="RefreshCw"
          disabled={busy}
          onClick={() => void readBoth(shared.offset, own.offset)}
        >
          {t("online.library.refresh")}
        </Button>
      </div>
      <Hint>{t("online.libraryHint")}</Hint>
      {busy && <Hint role="status">{t("online.working")}</Hint>}
      {error && <Banner tone="err">{t(libraryErrorKey(error))}</Banner>}

      {following ? (
        <Hint>{t("online.library.following")}</Hint>
      ) : (
        <section className="online-share">
          <Hint>{t("online.uploadHint")}</Hint>
          {own.items.length > 0 ? (
            <Field label={t("online.library.own")}>
              <Select
                value={ownId ?? own.items[0]?.id ?? ""}
                options={own.items.map((row) => ({
                  value: row.id,
                  label: sessionLabel(t, language, row),
                }))}
                onChange={(id: string) => setOwnId(id)}
              />
            </Field>
          ) : (
            <Hint>{t("online.library.noOwn")}</Hint>
          )}
          <div className="row">
            <Button
              disabled={busy || own.offset === 0}
              onClick={() => void act(() => loadOwn(Math.max(0, own.offset - PAGE_SIZE)))}
            >
              {t("online.library.previous")}
            </Button>
            <Button
              disabled={busy || own.offset + PAGE_SIZE >= own.total}
              onClick={() => void act(() => loadOwn(own.offset + PAGE_SIZE))}
            >
              {t("online.library.next")}
            </Button>
            <Button variant="primary" disabled={busy || !ownId} onClick={() => void share()}>
              {t("online.library.share")}
            </Button>
          </div>
        </section>
      )}

      {shared.items.length > 0 ? (
        <Field label={t("online.library.shared")}>
          <Select
            value={sharedId ?? -1}
            disabled={busy}
            options={[
              { value: -1, label: "—" },
              ...shared.items.map((item) => ({
                value: item.id,
                label: `${item.driver} · ${item.summary.trackName} · ${item.summary.carName} · ${dateText(item.summary.startedMs, language)}`,
              })),
            ]}
            onChange={(id) => id >= 0 && choose(id)}
          />
        </Field>
      ) : (
        <Hint>{t("online.library.noShared")}</Hint>
      )}
      <div className="row">
        <Button
          disabled={busy || shared.offset === 0}
          onClick={() => void act(() => loadShared(Math.max(0, shared.offset - PAGE_SIZE)))}
        >
          {t("online.library.previous")}
        </Button>
        <Button
          disabled={busy || shared.offset + PAGE_SIZE >= shared.total}
          onClick={() => void act(() => loadShared(shared.offset + PAGE_SIZE))}
        >
          {t("online.library.next")}
        </Button>
      </div>

      {chosenShared && (
        <section className="online-chosen">
          <div className="row">
            <Button disabled={busy || following} onClick={() => void importChosen(chosenShared.id)}>
              {t("online.library.import")}
            </Button>
            {mayDeleteShared && (
              <Button variant="danger" disabled={busy} onClick={() => setAsking(true)}>
                {t("online.library.delete")}
              </Button>
            )}
          </div>
          <Heading>{t("online.feedback")}</Heading>
          {feedback.length === 0 ? (
            <Hint>{t("online.feedback.none")}</Hint>
          ) : (
            feedback.map((item) => (
              <FeedbackCard
                key={item.id}
                item={item}
                session={chosenShared}
                account={account}
                team={team}
                busy={busy}
                act={feedbackAction}
              />
            ))
          )}
          {team.role !== "driver" && (
            <FeedbackForm
              key={chosenShared.id}
              session={chosenShared}
              busy={busy}
              onAdd={(lapId, note, exercise) =>
                act(async () => {
                  await call("feedback.create", {
                    teamId: team.id,
                    sessionId: chosenShared.id,
                    lapId,
                    note,
                    exercise,
                  });
                  await loadFeedback(chosenShared.id);
                })
              }
            />
          )}
        </section>
      )}
      {asking && chosenShared && (
        <ConfirmDialog
          question={t("online.library.deleteConfirm")}
          confirm={t("online.library.delete")}
          onCancel={() => setAsking(false)}
          onConfirm={() => {
            setAsking(false);
            void act(async () => {
              await call("session.delete", { teamId: team.id, sessionId: chosenShared.id });
              setSharedId(null);
              await loadShared(0);
            });
          }}
        />
      )}
    </Card>
  );
}
