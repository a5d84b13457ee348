import { useEffect, useMemo, useRef, useState } from "react";
import { engineCommand, request, tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Field, Hint, Input, Page, Section } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { openRecording } from "@/platform/files";
import { currentBridge } from "@/bridge/bridge";
import { patchSettings, useSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { useLive } from "@/state/live";
import { openAnalysis, setPage, useNavigation } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { useLastStoredAnswer, useStoredReply } from "@/state/useStoredReply";
import { NoSessions } from "../laps/NoSessions";
import { sameContext, sessionPick } from "../laps/picks";
import {
  activeFilters,
  NO_FILTERS,
  PAGE_SIZE,
  pageCount,
  queryFilters,
  shownOffset,
  sizeText,
  type FilterState,
} from "./library";
import { DrivenSession } from "./CurrentSession";
import { OpenedSession } from "./OpenedSession";
import { SessionFilters } from "./SessionFilters";
import { columnTexts, SessionRow, type RowActions } from "./SessionRow";
import { copySessions, exportSessionFile, importSessionFile } from "./sharing";
import { useOnScreenFirst, type RowsOfTable } from "./useOnScreenFirst";
import "./SessionsPage.css";

const MAX_SHARING_NAME = 40;
const NOT_RECORDABLE = ["DISCONNECTED", "UDP_PORT_BUSY", "DECRYPTION_ERROR"];
const NO_ROWS: readonly StoredSession[] = [];

/** The user's own session of the same game, car and track among the rows shown. */
function ownPartner(rows: readonly StoredSession[], row: StoredSession) {
  const trimmed = (session: StoredSession) => ({
    gameId: session.gameId,
    carKey: session.carKey?.trim() || null,
    trackKey: session.trackKey?.trim() || null,
  });
  return rows.find(
    (other) =>
      other.id !== row.id &&
      !other.driver &&
      other.laps > 0 &&
      sameContext(trimmed(other), trimmed(row)),
  );
}

export function SessionsPage() {
  const t = useT();
  const language = useLanguage();
  const following = useFollowing((state) => state.following);
  const technical = useSettings((settings) => settings.technical);
  const sharingName = useSettings((settings) => settings.remote.name);
  // The engine sends its status and the live session four times a second: the page follows only
  // the parts it shows, so that it does not draw itself again with each.
  const source = useLive("status", (status) => status?.source);
  const connection = useLive("status", (status) => status?.state);
  const recording = useLive("status", (status) => status?.recording ?? false);
  const liveLaps = useLive("session", (session) => session?.laps.length ?? 0);
  const liveId = useLive("session", (session) => session?.sessionId ?? "");
  const liveTrackKnown = useLive("session", (session) => Boolean(session?.track.id));
  const liveReference = useLive("session", (session) => session?.reference ?? null);
  const reportSession = useNavigation((navigation) => navigation.reportSession);

  const [filters, setFilters] = useState<FilterState>(NO_FILTERS);
  const [offset, setOffset] = useState(0);
  const [openId, setOpenId] = useState<string | null>(null);
  const [reloads, setReloads] = useState(0);
  const [copying, setCopying] = useState<{ index: number; count: number } | null>(null);
  const reload = () => setReloads((count) => count + 1);

  const list = useStoredReply(
    () =>
      request("query_sessions", {
        filters: queryFilters(filters),
        offset,
        limit: PAGE_SIZE,
        sort: "newest",
      }),
    [JSON.stringify(filters), offset, reloads, liveLaps],
  );
  // While the next answer is on its way the rows of the last one stay.
  const answer = useLastStoredAnswer(list.data);
  const catalog = useStoredReply(
    async () => (await tryRequest("session_catalog")) ?? [],
    [reloads, liveId],
  );
  const storage = useStoredReply(() => tryRequest("storage_info"), [reloads, liveId]);
  const liveMeta = useStoredReply(
    async () =>
      liveId ? ((await tryRequest("session_metadata", { sessionId: liveId })) ?? null) : null,
    [liveId, reloads],
  );

  const total = answer?.total ?? 0;
  useEffect(() => {
    if (list.data && shownOffset(offset, list.data.total) !== offset) {
      setOffset(shownOffset(offset, list.data.total));
    }
  }, [list.data, offset]);

  useEffect(() => {
    if (reportSession) {
      useNavigation.setState({ reportSession: null });
      openAnalysis({ tab: "report", sessionId: reportSession });
    }
  }, [reportSession]);

  const changeFilters = (next: FilterState) => {
    setFilters(next);
    setOffset(0);
  };
  const rows = answer?.items ?? NO_ROWS;
  const filtersRef = useRef<HTMLDivElement>(null);
  const tableBody = useRef<HTMLTableSectionElement>(null);
  const table = useMemo<RowsOfTable<StoredSession>>(
    () => ({ key: (row) => row.id, columns: columnTexts(t, language) }),
    [t, language],
  );
  const drawnRows = useOnScreenFirst(rows, table, filtersRef, tableBody);

  async function toggleFavorite(row: StoredSession) {
    try {
      await request("update_session_metadata", {
        sessionId: row.id,
        patch: { favorite: !row.favorite },
      });
      reload();
    } catch {
      toast(t("sessions.saveFailed"), "error");
    }
  }

  async function remove(row: StoredSession) {
    if (!confirm(t("sessions.confirmDelete"))) {
      return;
    }
    try {
      await request("delete_session", { id: row.id });
      if (openId === row.id) {
        setOpenId(null);
      }
      reload();
    } catch {
      toast(t("sessions.deleteFailed"), "error");
    }
  }

  async function importFile() {
    const imported = await importSessionFile();
    if (imported) {
      reload();
      setOpenId(imported.sessionId);
    }
  }

  async function copy(chosen: readonly StoredSession[]) {
    await copySessions(chosen, (index, count) => setCopying({ index, count }));
    setCopying(null);
  }

  function compare(row: StoredSession) {
    if (row.driver) {
      const partner = ownPartner(rows, row);
      openAnalysis({
        tab: "compare",
        compare: { a: partner ? sessionPick(partner.id) : null, b: sessionPick(row.id) },
      });
    } else {
      openAnalysis({ tab: "compare", compare: { a: sessionPick(row.id), b: null } });
    }
  }

  const handlers: RowActions = {
    toggleOpen: (row) => setOpenId((id) => (id === row.id ? null : row.id)),
    favorite: (row) => void toggleFavorite(row),
    analyse: (row) => openAnalysis({ tab: "report", sessionId: row.id }),
    compare: (row) => compare(row),
    exportFile: (row) => void exportSessionFile(row),
    copy: (row) => void copy([row]),
    replay: (row) => {
      void engineCommand({ type: "loadReplay", path: row.recordingPath ?? "" });
      setPage("dashboard");
    },
    remove: (row) => void remove(row),
  };
  const latestHandlers = useRef(handlers);
  useEffect(() => {
    latestHandlers.current = handlers;
  });
  const rowActions = useMemo<RowActions>(
    () => ({
      toggleOpen: (row) => latestHandlers.current.toggleOpen(row),
      favorite: (row) => latestHandlers.current.favorite(row),
      analyse: (row) => latestHandlers.current.analyse(row),
      compare: (row) => latestHandlers.current.compare(row),
      exportFile: (row) => latestHandlers.current.exportFile(row),
      copy: (row) => latestHandlers.current.copy(row),
      replay: (row) => latestHandlers.current.replay(row),
      remove: (row) => latestHandlers.current.remove(row),
    }),
    [],
  );

  const recordable =
    source === "live" && connection !== undefined && !NOT_RECORDABLE.includes(connection);
  const desktop = currentBridge().native;
  const head = (
    <div className="row session-head">
      {recording ? (
        <Button icon="CircleStop" onClick={() => void engineCommand({ type: "stopRecording" })}>
          {t("sessions.stopRecord")}
        </Button>
      ) : (
        <Button
          icon="CircleDot"
          disabled={!recordable}
          tip={t("sessions.recordTip")}
          onClick={() => void engineCommand({ type: "startRecording" })}
        >
          {t("sessions.record")}
        </Button>
      )}
      {desktop && (
        <Button
          icon="FolderOpen"
          onClick={async () => {
            const path = await openRecording();
            if (path) {
              await engineCommand({ type: "loadReplay", path });
              setPage("dashboard");
            }
          }}
        >
          {t("sessions.openFile")}
        </Button>
      )}
      {!following && (
        <Button icon="FileUp" tip={t("sessions.importTip")} onClick={() => void importFile()}>
          {t("sessions.import")}
        </Button>
      )}
      {following && rows.some((row) => row.laps > 0) && (
        <Button icon="Download" disabled={copying !== null} onClick={() => void copy(rows)}>
          {copying && copying.count > 1
            ? t("sessions.copying", { n: `${copying.index}/${copying.count}` })
            : t("sessions.copyAll")}
        </Button>
      )}
      <Button
        icon="GitCompareArrows"
        onClick={() => openAnalysis({ tab: "compare", compare: { a: null, b: null } })}
      >
        {t("sessions.compareLaps")}
      </Button>
      {technical && storage.data && (
        <Hint>
          {t("sessions.storage", {
            size: sizeText(storage.data.recordingsBytes, localeOf(language)),
          })}
        </Hint>
      )}
    </div>
  );

  let body;
  if (list.error && !answer) {
    body = (
      <Banner action={<Button onClick={list.reload}>{t("sessions.retry")}</Button>}>
        {t("sessions.loadFailed")}
      </Banner>
    );
  } else if (!answer) {
    body = <Hint>{t("sessions.loading")}</Hint>;
  } else if (rows.length === 0 && (filters.search || activeFilters(filters) > 0)) {
    body = <Hint>{t("sessions.noResults")}</Hint>;
  } else if (rows.length === 0) {
    body = <NoSessions icon="Timer" text={t("sessions.empty")} />;
  } else {
    const page = offset / PAGE_SIZE + 1;
    body = (
      <>
        {list.error && (
          <Banner action={<Button onClick={list.reload}>{t("sessions.retry")}</Button>}>
            {t("sessions.loadFailed")}
          </Banner>
        )}
        <div className="table-scroll">
          <table className="data-table session-table">
            <thead>
              <tr>
                <th>{t("sessions.date")}</th>
                <th>{t("sessions.duration")}</th>
                <th>{t("sessions.vehicle")}</th>
                <th>{t("sessions.track")}</th>
                <th>{t("sessions.laps")}</th>
                <th>{t("sessions.best")}</th>
                <th>{t("sessions.recording")}</th>
                <th aria-label={t("sessions.actions")} />
              </tr>
            </thead>
            <tbody ref={tableBody}>
              {drawnRows.map((row) => {
                const open = row.id === openId;
                return [
                  <SessionRow
                    key={row.id}
                    row={row}
                    t={t}
                    language={language}
                    open={open}
                    following={following}
                    copying={copying !== null}
                    actions={rowActions}
                  />,
                  open && (
                    <tr key={`${row.id}-open`} className="session-opened">
                      <td colSpan={8}>
                        <OpenedSession
                          row={row}
                          catalog={catalog.data ?? []}
                          live={liveMeta.data}
                          liveTrackKnown={liveTrackKnown}
                          reference={liveReference}
                          onChanged={reload}
                        />
                      </td>
                    </tr>
                  ),
                ];
              })}
            </tbody>
          </table>
        </div>
        <div className="row session-pages">
          <span>
            {total === 1 ? t("sessions.countOne") : t("sessions.count", { count: total })} · {page}/
            {pageCount(total)}
          </span>
          <Button
            disabled={offset === 0 || list.loading}
            onClick={() => setOffset(Math.max(0, offset - PAGE_SIZE))}
          >
            {t("sessions.previous")}
          </Button>
          <Button
            disabled={list.loading || offset + PAGE_SIZE >= total}
            onClick={() => setOffset(offset + PAGE_SIZE)}
          >
            {t("sessions.next")}
          </Button>
        </div>
      </>
    );
  }

  return (
    <Page title={t("sessions.title")} className="sessions-page">
      {head}
      <DrivenSession fuelUnit={liveMeta.data?.fuelUnit ?? ""} />
      <SessionFilters
        ref={filtersRef}
        filters={filters}
        catalog={catalog.data ?? []}
        onChange={changeFilters}
      />
      {body}
      <Section title={t("sessions.share")} defaultOpen={false}>
        <Button icon="Headset" tip={t("sessions.collectorTip")} onClick={() => setPage("engineer")}>
          {t("sessions.collector")}
        </Button>
        <Field label={t("sessions.yourName")} tip={t("sessions.yourNameTip")}>
          <Input
            value={sharingName}
            maxLength={MAX_SHARING_NAME}
            placeholder={t("sessions.yourNameHint")}
            onChange={(name) => patchSettings("remote", { name })}
          />
        </Field>
      </Section>
    </Page>
  );
}
