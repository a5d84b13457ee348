import { useState } from "react";
import { tryRequest } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Section, Segmented } from "@/controls";
import { useT } from "@/i18n";
import { useReply } from "@/state/useReply";
import { SessionSetupPanel } from "../tools/SessionSetupPanel";
import { DrivingReportView } from "./DrivingReportView";
import { LapByLap } from "./LapByLap";
import { StintsView } from "./StintsView";
import { useReportFormat } from "./useReportFormat";
import "./SessionAnalysis.css";

export type AnalysisView = "report" | "laps" | "stints";

interface SessionAnalysisProps {
  sessionId: string;
  /** Car, track and start time, for the exported report. */
  title: string;
  row: StoredSession | undefined;
  view?: AnalysisView;
}

/** One stored session studied: its driving report, its laps one by one, and its stints. */
export function SessionAnalysis({
  sessionId,
  title,
  row,
  view: firstView = "report",
}: SessionAnalysisProps) {
  const t = useT();
  const [view, setView] = useState<AnalysisView>(firstView);
  const format = useReportFormat(row?.fuelUnit);
  const analyses = useReply(
    async () => (await tryRequest("lap_analyses", { sessionId })) ?? [],
    [sessionId],
  );
  return (
    <div className="session-analysis">
      <Section title={t("report.declaredSetup")} defaultOpen={false}>
        <SessionSetupPanel sessionId={sessionId} />
      </Section>
      <Segmented<AnalysisView>
        value={view}
        onChange={setView}
        options={(["report", "laps", "stints"] as const).map((value) => ({
          value,
          label: t(`report.view.${value}`),
        }))}
      />
      {view === "report" && (
        <DrivingReportView sessionId={sessionId} title={title} row={row} format={format} />
      )}
      {view === "laps" && (
        <LapByLap sessionId={sessionId} analyses={analyses.data ?? []} format={format} />
      )}
      {view === "stints" && <StintsView sessionId={sessionId} />}
    </div>
  );
}
