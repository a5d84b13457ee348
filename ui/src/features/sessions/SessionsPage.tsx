import { useEffect, useRef, useState } from "react";
import { engineCommand, request, tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Field, Hint, Input, Page, Section } from "@/controls";
import { useT } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import { useLive } from "@/state/live";
import { openAnalysis, openReport, setPage } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { useLastStoredAnswer, useStoredReply } from "@/state/useStoredReply";
import { live } from "@/telemetry/live";
import { NoSessions } from "../laps/NoSessions";
import { sameContext, sessionPick } from "../laps/picks";
import {
  activeFilters,
  NO_FILTERS,
  PAGE_SIZE,
  queryFilters,
  shownOffset,
  type FilterState,
} from "./library";
import { DrivenSession } from "./CurrentSession";
import { SessionFilters } from "./SessionFilters";
import { SessionPager } from "./SessionPager";
import type { RowActions } from "./SessionRow";
import { SessionTable } from "./SessionTable";
import { SessionToolbar } from "./SessionToolbar";
import { copySessions, exportSessionFile, importSessionFile } from "./sharing";
import "./SessionsPage.css";

const MAX_SHARING_NAME = 40;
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
  const sharingName = useSettings((settings) => settings.remote.name);
  // The engine sends the live session four times a second: the page follows only the part that
  // changes what it lists, so that it does not draw itself again with each. A new lap is listed
  // once it is stored, which reloads the list.
  const liveId = useLive("session", (session) => session?.sessionId ?? "");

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
    [JSON.stringify(filters), offset, reloads],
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

  useEffect(() => {
    if (list.data && shownOffset(offset, list.data.total) !== offset) {
      setOffset(shownOffset(offset, list.data.total));
    }
  }, [list.data, offset]);

  const rows = answer?.items ?? NO_ROWS;
  const filtersRef = useRef<HTMLDivElement>(null);

  async function copy(chosen: readonly StoredSession[]) {
    await copySessions(chosen, (index, count) => setCopying({ index, count }));
    setCopying(null);
  }

  async function importFile() {
    const imported = await importSessionFile();
    if (imported) {
      reload();
      setOpenId(imported.sessionId);
    }
  }

  const actions: RowActions = {
    toggleOpen: (row) => setOpenId((id) => (id === row.id ? null : row.id)),
    async favorite(row) {
      try {
        await request("update_session_metadata", {
          sessionId: row.id,
          patch: { favorite: !row.favorite },
        });
        reload();
      } catch {
        toast(t("sessions.saveFailed"), "error");
      }
    },
    analyse: (row) => openReport(row.id),
    compare(row) {
      const partner = row.driver ? ownPartner(rows, row) : undefined;
      openAnalysis({
        tab: "compare",
        compare: row.driver
          ? { a: partner ? sessionPick(partner.id) : null, b: sessionPick(row.id) }
          : { a: sessionPick(row.id), b: null },
      });
    },
    exportFile: (row) => void exportSessionFile(row),
    copy: (row) => void copy([row]),
    replay(row) {
      void engineCommand({ type: "loadReplay", path: row.recordingPath ?? "" });
      setPage("dashboard");
    },
    async remove(row) {
      if (!confirm(t("sessions.confirmDelete"))) {
        return;
      }
      try {
        await request("delete_session", { id: row.id });
        // The engine still holds the laps of the session it last drove; they are gone now. Asked
        // of the live store as it is now: the driver may have begun another session meanwhile.
        if (row.id === live.session?.sessionId) {
          void engineCommand({ type: "resetSession" });
        }
        setOpenId((id) => (id === row.id ? null : id));
        reload();
      } catch {
        toast(t("sessions.deleteFailed"), "error");
      }
    },
  };

  const failed = list.error && (
    <Banner action={<Button onClick={list.reload}>{t("sessions.retry")}</Button>}>
      {t("sessions.loadFailed")}
    </Banner>
  );
  let instead;
  if (!answer) {
    instead = failed || <Hint>{t("sessions.loading")}</Hint>;
  } else if (rows.length === 0 && (filters.search || activeFilters(filters) > 0)) {
    instead = <Hint>{t("sessions.noResults")}</Hint>;
  } else if (rows.length === 0) {
    instead = <NoSessions icon="Timer" text={t("sessions.empty")} />;
  }

  return (
    <Page title={t("sessions.title")} className="sessions-page">
      <SessionToolbar
        rows={rows}
        copying={copying}
        recordingsBytes={storage.data?.recordingsBytes}
        onImport={() => void importFile()}
        onCopy={(chosen) => void copy(chosen)}
      />
      <DrivenSession storedFuelUnit={liveMeta.data?.fuelUnit} />
      <SessionFilters
        ref={filtersRef}
        filters={filters}
        catalog={catalog.data ?? []}
        onChange={(next) => {
          setFilters(next);
          setOffset(0);
        }}
      />
      {instead ?? failed}
      <SessionTable
        rows={rows}
        openId={openId}
        copying={copying !== null}
        catalog={catalog.data ?? []}
        live={liveMeta.data}
        above={filtersRef}
        actions={actions}
        onChanged={reload}
      />
      {answer && rows.length > 0 && (
        <SessionPager
          total={answer.total}
          offset={offset}
          loading={list.loading}
          onOffset={setOffset}
        />
      )}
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
