/** What a restore did, in the user's language. */
import type { RestoreReport } from "@/bridge/notice";
import type { TextKey, Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";

export const ADDRESS_WARNING = "Settings can contain local connection addresses.";

/** The native side warns in English. */
const WARNINGS: [pattern: RegExp, key: TextKey][] = [
  [/^Kept local configuration file (?<path>.+)\.$/s, "backup.keptConfiguration"],
  [/^Kept the local asset at (?<path>.+)\.$/s, "backup.keptAsset"],
  [
    /^Created a local safety backup before replacing settings: (?<path>.+)\.$/s,
    "backup.safetyBackup",
  ],
  [
    /^Left the damaged document (?<path>.+?) out of the safety backup and kept it at (?<kept>.+)\.$/s,
    "backup.damagedKept",
  ],
  [
    /^The history is damaged, so (?<path>.+?) was kept at (?<kept>.+) rather than in a safety backup\.$/s,
    "backup.replacedKept",
  ],
  [
    /^Database data was merged, but (?<path>.+?) could not be replaced; retry the restore to finish it: (?<detail>.*)$/s,
    "backup.partialRestore",
  ],
  [
    /^The history was damaged, so it was built anew from the backup and the (?<kept>\d+) rows of it that could still be read; (?<lost>\d+) rows could not be read\. The damaged file is kept at (?<path>.+)\.$/s,
    "backup.rebuilt",
  ],
  [
    /^A restore was cut short after its data was merged; its remaining files have now been put in place\.$/s,
    "backup.finishedAtStart",
  ],
  [
    /^A restore was cut short before its data was merged; restore the backup again to finish it\.$/s,
    "backup.cutShort",
  ],
];

function warningText(t: Translate, warning: string): string {
  if (warning === ADDRESS_WARNING) {
    return t("backup.addressWarning");
  }
  const known = WARNINGS.find(([pattern]) => pattern.test(warning));
  if (!known) {
    return warning;
  }
  const parts = warning.match(known[0])?.groups ?? {};
  // Paths are kept as they are; why a file could not be replaced is the native side's failure.
  return t(known[1], parts.detail ? { ...parts, detail: nativeErrorText(parts.detail) } : parts);
}

/** Each one once. */
export function warningTexts(t: Translate, warnings: readonly string[]): string[] {
  return [...new Set(warnings)].map((warning) => warningText(t, warning));
}

export function restoredText(t: Translate, report: RestoreReport): string {
  return t("backup.restored", {
    sessions: report.sessionsAdded,
    laps: report.lapsAdded,
    references: report.referencesAdded,
    events: report.eventsAdded,
    files: report.filesAdded,
    skipped: report.skipped,
  });
}
