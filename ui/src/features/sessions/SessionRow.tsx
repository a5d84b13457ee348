import { Badge, IconButton } from "@/controls";
import type { StoredSession } from "@/bridge/methods/sessions";
import { localeOf, useLanguage, useT } from "@/i18n";
import { gameById, isGameId } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { formatStart } from "../laps/wording";
import { sizeText } from "./library";

export interface RowActions {
  toggleOpen(): void;
  favorite(): void;
  analyse(): void;
  compare(): void;
  exportFile(): void;
  copy(): void;
  replay(): void;
  remove(): void;
}

interface SessionRowProps {
  row: StoredSession;
  open: boolean;
  following: boolean;
  copying: boolean;
  actions: RowActions;
}

export function SessionRow({ row, open, following, copying, actions }: SessionRowProps) {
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
          onClick={actions.toggleOpen}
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
            onClick={actions.favorite}
          />
        )}
        {withLaps && (
          <IconButton icon="ChartSpline" label={t("sessions.analyse")} onClick={actions.analyse} />
        )}
        {withLaps && (
          <IconButton
            icon="GitCompareArrows"
            label={t("sessions.compareThis")}
            onClick={actions.compare}
          />
        )}
        {withLaps && (
          <IconButton
            icon="Share2"
            label={t("sessions.exportSession")}
            onClick={actions.exportFile}
          />
        )}
        {following && withLaps && (
          <IconButton
            icon="Download"
            label={t("sessions.copyOne")}
            disabled={copying}
            onClick={actions.copy}
          />
        )}
        {row.recordingPath && !following && (
          <IconButton icon="Play" label={t("sessions.replay")} onClick={actions.replay} />
        )}
        {!following && (
          <IconButton
            icon="Trash2"
            label={t("sessions.delete")}
            disabled={row.status === "open"}
            onClick={actions.remove}
          />
        )}
      </td>
    </tr>
  );
}
