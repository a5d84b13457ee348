import { memo } from "react";
import { shallow } from "zustand/shallow";
import { Badge, IconButton } from "@/controls";
import type { StoredSession } from "@/bridge/methods/sessions";
import { localeOf, useLanguage, useT } from "@/i18n";
import { gameById, isGameId } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { formatStart } from "../laps/wording";
import { sizeText } from "./library";

/** What the row's buttons do, for the row they are on. */
export interface RowActions {
  toggleOpen(row: StoredSession): void;
  favorite(row: StoredSession): void;
  analyse(row: StoredSession): void;
  compare(row: StoredSession): void;
  exportFile(row: StoredSession): void;
  copy(row: StoredSession): void;
  replay(row: StoredSession): void;
  remove(row: StoredSession): void;
}

interface SessionRowProps {
  row: StoredSession;
  open: boolean;
  following: boolean;
  copying: boolean;
  /** The same object from render to render, so that a row redraws only when its own data changes. */
  actions: RowActions;
}

/**
 * Each keystroke of the search and each reload of the list redraws the page, with new objects for
 * the same sessions; a row whose values did not change is left alone.
 */
const unchanged = (
  { row: rowBefore, ...before }: SessionRowProps,
  { row: rowAfter, ...after }: SessionRowProps,
) => shallow(before, after) && shallow(rowBefore, rowAfter);

export const SessionRow = memo(function SessionRow({
  row,
  open,
  following,
  copying,
  actions,
}: SessionRowProps) {
  const t = useT();
  const language = useLanguage();
  const started = formatStart(row.startedMs, localeOf(language));
  const minutes = row.endedMs === null ? null : Math.round((row.endedMs - row.startedMs) / 60000);
  const withLaps = row.laps > 0;
  return (
    <tr className={open ? "open" : undefined}>
      <td>
        <button
          type="button"
          className="link session-open"
          aria-expanded={open}
          onClick={() => actions.toggleOpen(row)}
        >
          {row.title || started}
        </button>
        {row.title && <small className="muted">{started}</small>}{" "}
        <Badge tone={row.status === "open" ? "ok" : "neutral"}>
          {row.status ? t(`history.status.${row.status}`) : NO_VALUE}
        </Badge>
      </td>
      <td>{minutes === null ? NO_VALUE : t("sessions.minutes", { n: minutes })}</td>
      <td>
        {isGameId(row.gameId) && <Badge>{gameById(row.gameId).short}</Badge>}{" "}
        {carDisplayName(row.carName, language)} {row.category && <Badge>{row.category}</Badge>}{" "}
        {row.driver && (
          <Badge tone="info" title={t("sessions.byTip")}>
            {t("sessions.by", { name: row.driver })}
          </Badge>
        )}
      </td>
      <td>
        {trackDisplayName(row.trackName, language)}
        {row.sessionType && row.sessionType !== "unknown" && (
          <small className="muted">{t(`history.type.${row.sessionType}`)}</small>
        )}
      </td>
      <td>{row.laps}</td>
      <td>{row.bestLapMs ? formatLapTime(row.bestLapMs) : NO_VALUE}</td>
      <td>{row.recordingPath ? sizeText(row.recordingBytes ?? 0) : NO_VALUE}</td>
      <td className="session-actions">
        {!following && (
          <IconButton
            icon="Star"
            active={row.favorite}
            label={row.favorite ? t("sessions.unfavorite") : t("sessions.favorite")}
            onClick={() => actions.favorite(row)}
          />
        )}
        {withLaps && (
          <IconButton
            icon="ChartSpline"
            label={t("sessions.analyse")}
            onClick={() => actions.analyse(row)}
          />
        )}
        {withLaps && (
          <IconButton
            icon="GitCompareArrows"
            label={t("sessions.compareThis")}
            onClick={() => actions.compare(row)}
          />
        )}
        {withLaps && (
          <IconButton
            icon="Share2"
            label={t("sessions.exportSession")}
            onClick={() => actions.exportFile(row)}
          />
        )}
        {following && withLaps && (
          <IconButton
            icon="Download"
            label={t("sessions.copyOne")}
            disabled={copying}
            onClick={() => actions.copy(row)}
          />
        )}
        {row.recordingPath && !following && (
          <IconButton
            icon="Play"
            label={t("sessions.replay")}
            onClick={() => actions.replay(row)}
          />
        )}
        {!following && (
          <IconButton
            icon="Trash2"
            label={t("sessions.delete")}
            disabled={row.status === "open"}
            onClick={() => actions.remove(row)}
          />
        )}
      </td>
    </tr>
  );
}, unchanged);
