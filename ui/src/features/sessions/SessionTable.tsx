import { useMemo, useRef, type ComponentProps, type MouseEvent, type RefObject } from "react";
import type { SessionCatalogEntry, StoredSession } from "@/bridge/methods/sessions";
import { useLanguage, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { useLive } from "@/state/live";
import { OpenedSession } from "./OpenedSession";
import { columnTexts, rowActionOf, SessionRow, type RowActions } from "./SessionRow";
import { useOnScreenFirst, type RowsOfTable } from "./useOnScreenFirst";

interface SessionTableProps {
  rows: readonly StoredSession[];
  openId: string | null;
  copying: boolean;
  catalog: readonly SessionCatalogEntry[];
  /** The live session's own row, for the opened session to compare with. */
  live: StoredSession | null | undefined;
  /** What stands above the table: the first screenful of rows is counted from its bottom. */
  above: RefObject<HTMLElement | null>;
  actions: RowActions;
  onChanged(): void;
}

/**
 * One page of the library. Its rows redraw only when their own session changes: they hold no
 * handler, and a click on one of their buttons reaches `actions` through the table's body. It
 * stays in the page while there are no rows, drawing nothing, so that the rows of the next answer
 * come a screenful first, as those of a search typed after one that matched nothing should.
 */
export function SessionTable({
  rows,
  openId,
  copying,
  catalog,
  live,
  above,
  actions,
  onChanged,
}: SessionTableProps) {
  const t = useT();
  const language = useLanguage();
  const following = useFollowing((state) => state.following);
  const body = useRef<HTMLTableSectionElement>(null);
  const table = useMemo<RowsOfTable<StoredSession>>(
    () => ({ key: (row) => row.id, columns: columnTexts(t, language) }),
    [t, language],
  );
  const drawnRows = useOnScreenFirst(rows, table, above, body);

  function onClick(event: MouseEvent<HTMLTableSectionElement>) {
    const clicked = rowActionOf(event.target, event.currentTarget);
    const row = clicked && rows.find(({ id }) => id === clicked.sessionId);
    if (clicked && row) {
      actions[clicked.action](row);
    }
  }

  if (drawnRows.length === 0) {
    return null;
  }
  return (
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
        <tbody ref={body} onClick={onClick}>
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
                copying={copying}
              />,
              open && (
                <OpenedRow
                  key={`${row.id}-open`}
                  row={row}
                  catalog={catalog}
                  live={live}
                  onChanged={onChanged}
                />
              ),
            ];
          })}
        </tbody>
      </table>
    </div>
  );
}

/** The opened session under its row; it alone follows the live session's track and reference. */
function OpenedRow(
  props: Omit<ComponentProps<typeof OpenedSession>, "liveTrackKnown" | "reference">,
) {
  const liveTrackKnown = useLive("session", (session) => Boolean(session?.track.id));
  const reference = useLive("session", (session) => session?.reference ?? null);
  return (
    <tr className="session-opened">
      <td colSpan={8}>
        <OpenedSession {...props} liveTrackKnown={liveTrackKnown} reference={reference} />
      </td>
    </tr>
  );
}
