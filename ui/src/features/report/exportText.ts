/** The driving report as plain text, for a file the driver keeps or sends. */
import type { CoachingReport } from "@/bridge/methods/report";
import type { Translate } from "@/i18n";
import { formatLapTime } from "@/telemetry/times";
import { findingText, groupFindings, lapOrder, missingText, type FindingText } from "./findings";
import { metres, reportNumber, seconds, speedKmh, type ReportFormat } from "./numbers";

export function reportFileName(sessionId: string): string {
  return `relatorio-${sessionId.slice(0, 8)}.txt`;
}

export function reportText(
  t: Translate,
  report: CoachingReport,
  title: string,
  format: ReportFormat,
): string {
  const lines = [`${t("report.title")} — ${title}`, ""];
  const secondsOf = (ms: number) => reportNumber(ms / 1000, format, 2);
  if (report.bestLap) {
    lines.push(
      `${t("report.bestLap")}: ${formatLapTime(report.bestLap.timeMs)} (${t("sessions.lap")} ${report.bestLap.lap})`,
    );
  }
  if (report.theoreticalBestMs) {
    lines.push(`${t("report.theoretical")}: ${formatLapTime(report.theoreticalBestMs)}`);
  }
  if (report.consistencyMs !== null && Number.isFinite(report.consistencyMs)) {
    lines.push(`${t("report.consistency")}: ±${secondsOf(report.consistencyMs)} s`);
  }
  lines.push("", t("report.findings"));

  const setupsWritten = new Set<string>();
  const setupLine = (text: FindingText, indent: string) => {
    if (text.setup && !setupsWritten.has(text.kind)) {
      setupsWritten.add(text.kind);
      lines.push(`${indent}${t("report.setup")} ${text.setup}`);
    }
  };
  lapOrder(groupFindings(report.findings)).forEach((group, index) => {
    const gain = group.gainMs ? ` (≈ ${secondsOf(group.gainMs)} s)` : "";
    const texts = group.findings.map((finding) => findingText(t, finding, report.zones, format));
    if (group.zone !== null) {
      const at = metres(report.zones.find((zone) => zone.zone === group.zone)?.startM, format);
      lines.push(`${index + 1}. ${t("report.zoneHead", { zone: group.zone, at })}${gain}`);
      for (const text of texts) {
        lines.push(`   • ${text.title}`, `     ${t("report.how")} ${text.advice}`);
        setupLine(text, "     ");
      }
    } else {
      const [text] = texts as [FindingText];
      lines.push(`${index + 1}. ${text.title}${gain}`, `   ${t("report.how")} ${text.advice}`);
      setupLine(text, "   ");
    }
  });

  if (report.notes.length > 0) {
    lines.push("", t("report.notes"));
    for (const note of report.notes) {
      const text = findingText(t, note, report.zones, format);
      lines.push(`• ${text.title}${text.advice ? ` — ${text.advice}` : ""}`);
      if (text.setup) {
        lines.push(`  ${t("report.setup")} ${text.setup}`);
      }
    }
  }
  if (report.zones.length > 0) {
    lines.push("", t("report.zones"));
    for (const zone of report.zones) {
      const loss = seconds(
        zone.typicalLossMs === null ? null : zone.typicalLossMs / 1000,
        format,
        2,
      );
      lines.push(
        `${t("laps.braking", { n: zone.zone })} (${metres(zone.startM, format)}): ` +
          `${t("report.brakePoint")} ${metres(zone.typical.startM, format)} / ${metres(zone.best.startM, format)} · ` +
          `${t("report.minSpeed")} ${speedKmh(zone.typical.minKmh, format)} / ${speedKmh(zone.best.minKmh, format)} · ` +
          `${t("report.loss")} ${loss}`,
      );
    }
  }
  if (report.missing.length > 0) {
    lines.push("", missingText(t, report.missing));
  }
  return lines.join("\n");
}
