export default {
  "backup.title": "Backup and restore",
  "backup.description": "Keep a portable copy of your sessions, references, tracks and dashboards.",
  "backup.unavailable":
    "Backup is available in the native app while you are not following a driver.",
  "backup.stopWarning":
    "Collection stops when exporting or restoring. Start it again when you are ready to drive.",
  "backup.includeRecordings": "Include recordings",
  "backup.export": "Export backup",
  "backup.choose": "Choose backup",
  "backup.working": "Working…",
  "backup.preview": "Review backup",
  "backup.counts":
    "{sessions} {sessions:session|sessions} · {laps} {laps:lap|laps} · {references} {references:reference|references} · {events} {events:event|events}",
  "backup.files":
    "{recordings} {recordings:recording|recordings} · {dashboards} {dashboards:dashboard|dashboards} · {tracks} {tracks:track|tracks} · {versions} {versions:version|versions}",
  "backup.conflicts": "Sessions already present: {count}. Existing sessions are kept.",
  "backup.confirm":
    "Sessions are merged. Existing settings and dashboards stay unless you select their replacement below.",
  "backup.settings": "Replace settings",
  "backup.dashboards": "Replace dashboards",
  "backup.restore": "Restore backup",
  "backup.cancel": "Cancel",
  "backup.exported": "Backup saved.",
  "backup.savedToFiles": "Saved in the app folder in Files: {name}",
  "backup.leftOut": "Damaged files left out of the backup: {paths}. Everything else was saved.",
  "backup.exportFailed": "Could not export the backup. Try again.",
  "backup.previewFailed": "Could not read the backup. Choose a valid backup file and try again.",
  "backup.restoreFailed": "Could not restore the backup. Choose the file again to retry.",
  "backup.discardFailed": "Could not discard the preview. Try Cancel again.",
  "backup.reportTitle": "Restore report",
  "backup.dismissReport": "Dismiss restore report",
  "backup.restored":
    "Backup restored: {sessions} {sessions:session|sessions}, {laps} {laps:lap|laps}, {references} {references:reference|references}, {events} {events:event|events} and {files} {files:file|files} added; {skipped} skipped.",
  "backup.setups": "Saved setups: {count}",
  "backup.addressWarning":
    "Settings may include local connection addresses. Share backup files only with people you trust.",
  "backup.keptConfiguration": "Kept local configuration file {path}.",
  "backup.keptAsset": "Kept the local asset at {path}.",
  "backup.safetyBackup": "Created a local safety backup before replacing settings: {path}.",
  "backup.damagedKept":
    "{path} was damaged, so the safety backup left it out; its file was kept at {kept}.",
  "backup.replacedKept":
    "The history is damaged, so no safety backup could be made; {path} as it was is kept at {kept}.",
  "backup.partialRestore":
    "Database data was merged, but {path} could not be replaced; retry the restore to finish it: {detail}",
  "backup.rebuilt":
    "The history was damaged, so it was built anew from the backup and from the {kept} {kept:row|rows} of it that could still be read; {lost} {lost:row|rows} could not be read. The damaged file was kept at {path}.",
  "backup.finishedAtStart":
    "A restore was cut short after its data was merged; its remaining files have now been put in place.",
  "backup.cutShort":
    "A restore was cut short before its data was merged; restore the backup again to finish it.",
};
