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
  onChange(sessionId: string): void;
  /** Offers "Session…", which chooses none. */
  none?: boolean;
  /** How each session's start is written: its day, unless told otherwise. */
  formatWhen?: (startedMs: number, locale: string) => string;
}

/** A session among the newest, or among those that a search finds, never the whole history. */
export function SessionChoice({
  listed,
  chosen,
  value,
  onChange,
  none = false,
  formatWhen = formatDay,
}: SessionChoiceProps) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const [search, setSearch] = useState("");
  const searching = search.trim() !== "";
  const found = useStoredReply(
    async () => (searching ? sessionsWithLaps({ search }) : []),
    [searching ? search : ""],
  );
  const offered = searching ? (found.data ?? []) : listed;
  const sessions =
    chosen && !offered.some(({ id }) => id === chosen.id) ? [chosen, ...offered] : offered;
  const label = (session: StoredSession) =>
    dotted(
      driverName(t, session),
      trackDisplayName(session.trackName, language),
      carDisplayName(session.carName, language),
      formatWhen(session.startedMs, locale),
    );
  return (
    <div className="session-choice">
      <SearchInput
        value={search}
        onChange={(text) => setSearch(text.slice(0, MAX_SEARCH))}
        placeholder={t("history.searchHint")}
        label={t("laps.searchSessions")}
      />
      <Select
        label={t("laps.session")}
        value={value}
        onChange={onChange}
        options={[
          ...(none || !value ? [{ value: "", label: t("laps.chooseSession") }] : []),
          ...sessions.map((session) => ({ value: session.id, label: label(session) })),
        ]}
      />
    </div>
  );
}
