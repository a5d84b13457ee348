import type { StoredSession } from "@/bridge/methods/sessions";
import { Field, Select } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { dotted, driverName, formatStart } from "../../laps/wording";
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
  const row = rows.find((one) => one.id === sessionId) ?? rows[0];
  if (!row) {
    return null;
  }
  const label = (one: StoredSession) =>
    dotted(
      driverName(t, one),
      trackDisplayName(one.trackName, language),
      carDisplayName(one.carName, language),
      formatStart(one.startedMs, locale),
    );
  return (
    <div className="analysis-tab">
      <Field label={t("laps.session")}>
        <Select
          value={row.id}
          onChange={(id) =>
            useNavigation.setState(({ analysis }) => ({
              analysis: { ...analysis, sessionId: String(id) },
            }))
          }
          options={rows.map((one) => ({ value: one.id, label: label(one) }))}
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
