/** Turning the report's findings into a coach's words, and choosing what to practise first. */
import type { CoachingReport, Finding, MissingInput, ReportZone } from "@/bridge/methods/report";
import { isTextKey, type TextParams, type Translate } from "@/i18n";
import { formatLapTime } from "@/telemetry/times";
import { metres, reportNumber, seconds, speedKmh, temperature, type ReportFormat } from "./numbers";

/** The texts of one finding; advice and setup hint are empty when the kind has none. */
export interface FindingText {
  kind: string;
  title: string;
  advice: string;
  setup: string;
}

export interface FindingGroup {
  zone: number | null;
  gainMs: number | null;
  findings: Finding[];
}

/** A tyre balance is said from the hotter side. */
export function adjustedKind({ kind, values }: Finding): string {
  const diff = values.diff ?? 0;
  if (kind === "tyreFrontRear") {
    return diff > 0 ? "tyreFrontHotter" : "tyreRearHotter";
  }
  if (kind === "tyreLeftRight") {
    return diff > 0 ? "tyreLeftHotter" : "tyreRightHotter";
  }
  return kind;
}

const WHEELS = ["front", "rear", "left", "right", "fl", "fr", "rl", "rr"];

function valueText(name: string, value: number, kind: string, format: ReportFormat) {
  if (/kmh$/i.test(name)) {
    return speedKmh(value, format);
  }
  if (name.endsWith("Ms")) {
    return formatLapTime(value);
  }
  if (name === "m" || name === "bestM" || name === "typicalM") {
    return metres(value, format);
  }
  if (/pct$/i.test(name)) {
    return reportNumber(value, format, 0, " %");
  }
  if (name === "s") {
    return seconds(value, format, 1);
  }
  if (name === "bestS" || name === "typicalS") {
    return seconds(value, format, 2);
  }
  if (kind.startsWith("tyreWear") && [...WHEELS, "diff"].includes(name)) {
    return reportNumber(value, format, 1, " %");
  }
  if (WHEELS.includes(name)) {
    return temperature(value, format);
  }
  if (name === "diff") {
    const magnitude = Math.abs(value);
    return format.units.temperature === "f"
      ? reportNumber(magnitude * 1.8, format, 0, " °F")
      : reportNumber(magnitude, format, 0, " °C");
  }
  if (name === "perLap" && kind === "fuelPerLap") {
    return reportNumber(value, format, 2, format.fuelUnit ? ` ${format.fuelUnit}` : "");
  }
  if (name === "perLap") {
    return reportNumber(value, format, 1);
  }
  return reportNumber(value, format, 0);
}

function placeholders(
  finding: Finding,
  kind: string,
  zones: readonly ReportZone[],
  format: ReportFormat,
) {
  const params: Record<string, string> = {};
  for (const [name, value] of Object.entries(finding.values)) {
    params[name] = valueText(name, value, kind, format);
  }
  if (finding.zone !== null) {
    params.zone = String(finding.zone);
    params.at = metres(zones.find((zone) => zone.zone === finding.zone)?.startM, format);
  }
  if (finding.gainMs !== null) {
    params.gain = seconds(finding.gainMs / 1000, format, 2);
  }
  return params;
}

/** The text of `key` when there is one. */
export function textOf(t: Translate, key: string, params?: TextParams): string | undefined {
  return isTextKey(key) ? t(key, params) : undefined;
}

export function findingText(
  t: Translate,
  finding: Finding,
  zones: readonly ReportZone[],
  format: ReportFormat,
): FindingText {
  const kind = adjustedKind(finding);
  const params = placeholders(finding, kind, zones, format);
  return {
    kind,
    title: textOf(t, `report.f.${kind}`, params) ?? kind,
    advice: textOf(t, `report.how.${kind}`, params) ?? "",
    setup: textOf(t, `report.setup.${kind}`, params) ?? "",
  };
}

/** Findings of one zone share a group; each finding without a zone is a group of its own. */
export function groupFindings(findings: readonly Finding[]): FindingGroup[] {
  const groups: FindingGroup[] = [];
  const byZone = new Map<number, FindingGroup>();
  for (const finding of findings) {
    const zoneGroup = finding.zone === null ? undefined : byZone.get(finding.zone);
    if (zoneGroup) {
      zoneGroup.findings.push(finding);
      zoneGroup.gainMs = Math.max(zoneGroup.gainMs ?? 0, finding.gainMs ?? 0);
      continue;
    }
    const group = { zone: finding.zone, gainMs: finding.gainMs, findings: [finding] };
    groups.push(group);
    if (finding.zone !== null) {
      byZone.set(finding.zone, group);
    }
  }
  return groups;
}

const byGain = (a: FindingGroup, b: FindingGroup) => (b.gainMs ?? 0) - (a.gainMs ?? 0);

/** Session-wide advice first, largest gain first, then the corners along the lap. */
export function lapOrder(groups: readonly FindingGroup[]): FindingGroup[] {
  const general = groups.filter((group) => group.zone === null).sort(byGain);
  const corners = groups
    .filter((group) => group.zone !== null)
    .sort((a, b) => (a.zone ?? 0) - (b.zone ?? 0));
  return [...general, ...corners];
}

export const gainOrder = (groups: readonly FindingGroup[]) => [...groups].sort(byGain);

export const COACHABLE = [
  "brakeLater",
  "brakeEarlier",
  "carryMoreSpeed",
  "harderInitialBrake",
  "fasterBrakeBuild",
  "earlierThrottle",
  "lessCoasting",
  "sectionLoss",
  "inconsistentBrakePoint",
  "lockups",
] as const;

/** What a finding needs the game to send; without it the finding is not coached. */
const NEEDS: Partial<Record<string, MissingInput[]>> = {
  brakeLater: ["brake"],
  brakeEarlier: ["brake"],
  harderInitialBrake: ["brake"],
  fasterBrakeBuild: ["brake"],
  inconsistentBrakePoint: ["brake"],
  lessCoasting: ["brake", "throttle"],
  earlierThrottle: ["throttle"],
  lockups: ["lockup"],
};

export interface Opportunity {
  zone: ReportZone;
  gainMs: number | null;
  /** The coached kind: what the driver practises. */
  exercise: string;
  first: Finding;
}

const MAX_OPPORTUNITIES = 3;

/** At most three corners worth working on, the biggest gains chosen, shown along the lap. */
export function opportunities(report: CoachingReport): Opportunity[] {
  if (report.notEnoughLaps || report.validLaps < 2) {
    return [];
  }
  const coachable = (finding: Finding) =>
    (COACHABLE as readonly string[]).includes(finding.kind) &&
    !(NEEDS[finding.kind] ?? []).some((input) => report.missing.includes(input));
  const kept: Opportunity[] = [];
  for (const group of gainOrder(groupFindings(report.findings))) {
    const zone = report.zones.find((one) => one.zone === group.zone);
    const first = group.findings.find(coachable);
    if (!zone || !first || zone.bestStartFraction === null) {
      continue;
    }
    kept.push({ zone, gainMs: group.gainMs, exercise: first.kind, first });
    if (kept.length === MAX_OPPORTUNITIES) {
      break;
    }
  }
  return kept.sort((a, b) => a.zone.zone - b.zone.zone);
}

export function missingText(t: Translate, missing: readonly MissingInput[]): string {
  const list = missing.map((key) => t(`report.missing.${key}`)).join(", ");
  return t("report.missingNote", { list });
}
