import { memo } from "react";
import { shallow } from "zustand/shallow";
import { Badge, IconButton } from "@/controls";
import { tipAttributes } from "@/controls/tip";
import type { StoredSession } from "@/bridge/methods/sessions";
import { localeOf, type Language, type Translate } from "@/i18n";
import { gameById, isGameId } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, isProbableTrack, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { formatStart } from "../laps/wording";
import { sizeText } from "./library";

const minutesText = (row: StoredSession, t: Translate) =>
  row.endedMs === null
    ? NO_VALUE
    : t("sessions.minutes", { n: Math.round((row.endedMs - row.startedMs) / 60000) });
const statusText = (row: StoredSession, t: Translate) =>
  row.status ? t(`history.status.${row.status}`) : NO_VALUE;
const typeText = (row: StoredSession, t: Translate) =>
  row.sessionType && row.sessionType !== "unknown" ? t(`history.type.${row.sessionType}`) : "";
const gameText = (row: StoredSession) => (isGameId(row.gameId) ? gameById(row.gameId).short : "");
const bestText = (row: StoredSession) => (row.bestLapMs ? formatLapTime(row.bestLapMs) : NO_VALUE);
const recordingText = (row: StoredSession, locale: string) =>
  row.recordingPath ? sizeText(row.recordingBytes ?? 0, locale) : NO_VALUE;
/** A badge never wraps. */
const badge = (text: string) => text.replaceAll(" ", "\u00a0");

/** What each column of the table shows of a row, in the form `RowsOfTable` reads. */
export function columnTexts(t: Translate, language: Language): ((row: StoredSession) => string)[] {
  const locale = localeOf(language);
  return [
    (row) => {
      const started = formatStart(row.startedMs, locale);
      const status = badge(statusText(row, t));
      return row.title ? `${row.title}\n${started}\n${status}` : `${started} ${status}`;
    },
    (row) => minutesText(row, t),
    (row) =>
      [
        badge(gameText(row)),
        carDisplayName(row.carName, language),
        badge(row.category ?? ""),
        row.driver ? badge(t("sessions.by", { name: row.driver })) : "",
      ].join(" "),
    (row) => `${trackDisplayName(row.trackName, language)}\n${typeText(row, t)}`,
    (row) => String(row.laps),
    bestText,
    (row) => recordingText(row, locale),
    // The buttons never wrap: a letter for each button that only some rows have.
    (row) => `${row.laps > 0 ? "aaa" : ""}${row.recordingPath ? "a" : ""}`,
  ];
}

/**
 * What the row's buttons do, for the row they are on. A button names its action and the table's
 * body carries it out, so that a row holds no handler of its own.
 */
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

type RowAction = keyof RowActions;

/** The attribute that names a button's action, read back by `rowActionOf`. */
const actionOf = (action: RowAction) => ({ "data-action": action });

/** The action and the session of a click on a row's button, if it was on one that is enabled. */
export function rowActionOf(
  target: EventTarget,
  body: HTMLTableSectionElement,
): { action: RowAction; sessionId: string } | null {
  const button = target instanceof Element ? target.closest("button[data-action]") : null;
  const row = button?.closest("tr");
  if (!(button instanceof HTMLButtonElement) || button.disabled || row?.parentElement !== body) {
    return null;
  }
  const sessionId = row.dataset.session;
  return sessionId ? { action: button.dataset.action as RowAction, sessionId } : null;
}

interface SessionRowProps {
  row: StoredSession;
  /** The page's own, so that a row keeps no subscription of its own to the settings. */
  t: Translate;
  language: Language;
  open: boolean;
  following: boolean;
  copying: boolean;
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
  t,
  language,
  open,
  following,
  copying,
}: SessionRowProps) {
  const started = formatStart(row.startedMs, localeOf(language));
  const type = typeText(row, t);
  const withLaps = row.laps > 0;
  return (
    <tr className={open ? "open" : undefined} data-session={row.id}>
      <td>
        <button
          type="button"
          className="link session-open"
          aria-expanded={open}
          {...actionOf("toggleOpen")}
        >
          {row.title || started}
        </button>
        {row.title && <small className="muted">{started}</small>}{" "}
        <Badge tone={row.status === "open" ? "ok" : "neutral"}>{statusText(row, t)}</Badge>
      </td>
      <td data-label={t("sessions.duration")}>{minutesText(row, t)}</td>
      <td data-label={t("sessions.vehicle")}>
        {isGameId(row.gameId) && <Badge>{gameText(row)}</Badge>}{" "}
        {carDisplayName(row.carName, language)} {row.category && <Badge>{row.category}</Badge>}{" "}
        {row.driver && (
          <Badge tone="info" title={t("sessions.byTip")}>
            {t("sessions.by", { name: row.driver })}
          </Badge>
        )}
      </td>
      <td
        data-label={t("sessions.track")}
        {...tipAttributes(isProbableTrack(row.trackName) ? t("tracks.probableTip") : undefined)}
      >
        {trackDisplayName(row.trackName, language)}
        {type && <small className="muted">{type}</small>}
      </td>
      <td data-label={t("sessions.laps")}>{row.laps}</td>
      <td data-label={t("sessions.best")}>{bestText(row)}</td>
      <td data-label={t("sessions.recording")}>{recordingText(row, localeOf(language))}</td>
      <td className="session-actions">
        {!following && (
          <IconButton
            icon="Star"
            active={row.favorite}
            label={row.favorite ? t("sessions.unfavorite") : t("sessions.favorite")}
            {...actionOf("favorite")}
          />
        )}
        {withLaps && (
          <IconButton icon="ChartSpline" label={t("sessions.analyse")} {...actionOf("analyse")} />
        )}
        {withLaps && (
          <IconButton
            icon="GitCompareArrows"
            label={t("sessions.compareThis")}
            {...actionOf("compare")}
          />
        )}
        {withLaps && (
          <IconButton
            icon="Share2"
            label={t("sessions.exportSession")}
            {...actionOf("exportFile")}
          />
        )}
        {following && withLaps && (
          <IconButton
            icon="Download"
            label={t("sessions.copyOne")}
            disabled={copying}
            {...actionOf("copy")}
          />
        )}
        {row.recordingPath && !following && (
          <IconButton icon="Play" label={t("sessions.replay")} {...actionOf("replay")} />
        )}
        {!following && (
          <IconButton
            icon="Trash2"
            label={t("sessions.delete")}
            disabled={row.status === "open"}
            {...actionOf("remove")}
          />
        )}
      </td>
    </tr>
  );
}, unchanged);
