import type { StoredSession } from "@/bridge/methods/sessions";
import { Field } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { SessionChoice } from "../../laps/SessionChoice";
import { useStoredSession } from "../../laps/storedSessions";
import { dotted, formatStart } from "../../laps/wording";
import { SessionAnalysis } from "../../report/SessionAnalysis";

export function ReportTab({
  rows,
  sessionId,
}: {
  rows: readonly StoredSession[];
  sessionId: string | null;
}) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const asked = useStoredSession(sessionId, rows);
  // A session deleted since it was asked for leaves the newest.
  const row = sessionId && asked !== null ? asked : rows[0];
  if (!row) {
    return null;
  }
  return (
    <div className="analysis-tab">
      <Field label={t("laps.session")}>
        <SessionChoice
          listed={rows}
          chosen={row}
          value={row.id}
          formatWhen={formatStart}
          onChange={(id) =>
            useNavigation.setState(({ analysis }) => ({ analysis: { ...analysis, sessionId: id } }))
          }
        />
      </Field>
      <SessionAnalysis
        key={row.id}
        sessionId={row.id}
        row={row}
        title={dotted(
          carDisplayName(row.carName, language),
          trackDisplayName(row.trackName, language),
          formatStart(row.startedMs, locale),
        )}
      />
    </div>
  );
}
