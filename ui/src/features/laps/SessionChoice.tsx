import { useState } from "react";
import type { StoredSession } from "@/bridge/methods/sessions";
import { SearchInput, Select } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useStoredReply } from "@/state/useStoredReply";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { sessionsWithLaps } from "./storedSessions";
import { dotted, driverName, formatDay } from "./wording";
import "./SessionChoice.css";

const MAX_SEARCH = 256;

interface SessionChoiceProps {
  /** The newest sessions, offered while nothing is searched for. */
  listed: readonly StoredSession[];
  /** The chosen session's row, offered whether or not the list holds it. */
  chosen: StoredSession | null | undefined;
  value: string;
  /** With the chosen session's row, or none when "" is chosen. */
  onChange(sessionId: string, session?: StoredSession): void;
  /** Offers "Session…", which chooses none. */
  none?: boolean;
  /** How each session's start is written: its day, unless told otherwise. */
  formatWhen?: (startedMs: number, locale: string) => string;
  /** The first option's text, which chooses none. */
  noneLabel?: string;
  /** The picker's name: "Session" unless told otherwise. */
  label?: string;
  /** Each session's option, instead of its driver, track, car and start. */
  optionLabel?: (session: StoredSession) => string;
  /** The sessions that a search finds (one function for the life of the view): by default the
   * newest with laps that match it. */
  find?: (search: string) => Promise<StoredSession[]>;
}

const findWithLaps = (search: string) => sessionsWithLaps({ search });

/** A session among the newest, or among those that a search finds, never the whole history. */
export function SessionChoice({
  listed,
  chosen,
  value,
  onChange,
  none = false,
  formatWhen = formatDay,
  noneLabel,
  label,
  optionLabel,
  find = findWithLaps,
}: SessionChoiceProps) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const [search, setSearch] = useState("");
  const searching = search.trim() !== "";
  const found = useStoredReply(
    async () => (searching ? find(search) : []),
    [searching ? search : "", find],
  );
  const offered = searching ? (found.data ?? []) : listed;
  const sessions =
    chosen && !offered.some(({ id }) => id === chosen.id) ? [chosen, ...offered] : offered;
  const labelOf =
    optionLabel ??
    ((session: StoredSession) =>
      dotted(
        driverName(t, session),
        trackDisplayName(session.trackName, language),
        carDisplayName(session.carName, language),
        formatWhen(session.startedMs, locale),
      ));
  return (
    <div className="session-choice">
      <SearchInput
        value={search}
        onChange={(text) => setSearch(text.slice(0, MAX_SEARCH))}
        placeholder={t("history.searchHint")}
        label={t("laps.searchSessions")}
      />
      <Select
        label={label ?? t("laps.session")}
        value={value}
        onChange={(id) =>
          onChange(
            id,
            sessions.find((session) => session.id === id),
          )
        }
        options={[
          ...(none || !value ? [{ value: "", label: noneLabel ?? t("laps.chooseSession") }] : []),
          ...sessions.map((session) => ({ value: session.id, label: labelOf(session) })),
        ]}
      />
    </div>
  );
}
