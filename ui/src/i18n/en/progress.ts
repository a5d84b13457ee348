export default {
  "analysis.tab.report": "Session report",
  "analysis.tab.report.tip": "A whole session at a glance: pace, stints, tyres and fuel.",
  "analysis.tab.progress": "Progress",
  "analysis.tab.progress.tip": "How your times improved over the days, corner by corner.",
  "analysis.tab.training": "Training",
  "analysis.tab.training.tip": "Training goals and how far you are from them.",

  "progress.combination": "Game, car and layout",
  "progress.noCombination":
    "Drive and identify a car and layout to track your progress. You can organize older sessions in the session library.",
  "progress.organize": "Organize sessions",
  "progress.hint":
    "Pace uses complete, valid laps with official times. Average needs 2 laps; consistency needs 3. Imported sessions and sessions you excluded are kept outside these statistics.",
  "progress.noSessions": "No eligible sessions in this period.",
  "progress.loading": "Loading progress…",
  "progress.error": "Progress could not be loaded. Try again.",
  "progress.metric.bestLapMs": "Best lap",
  "progress.metric.averageMs": "Average pace",
  "progress.metric.consistencyMs": "Consistency",
  "progress.chart": "Progress over the sessions",
  "progress.noValues": "Not enough official laps to plot this metric.",
  "progress.table": "Session-by-session progress",
  "progress.officialRecorded": "Official / recorded",
  "progress.validLaps": "Valid laps",
  "progress.otherLaps": "Other recorded laps",
  "progress.otherCounts": "{invalid} invalid · {estimated} estimated",

  "training.intro":
    "Keep exercises from guided coaching and return to the exact reference section when you practice.",
  "training.manual":
    "Update your progress manually. Completing an exercise does not mean a measured improvement.",
  "training.loading": "Loading exercises…",
  "training.loadFailed": "Could not load your exercises. Existing data has not been replaced.",
  "training.filter": "Show exercises",
  "training.allStates": "All statuses",
  "training.state.planned": "Planned",
  "training.state.practicing": "Practicing",
  "training.state.completed": "Completed",
  "training.noneWithState": "No exercises with this status.",
  "training.empty": "No saved exercises yet. Save one from a session’s guided coaching.",
  "training.status": "Status",
  "training.save": "Save changes",
  "training.saved": "Changes saved",
  "training.delete": "Delete exercise",
  "training.confirmDelete": "Delete this exercise and its notes? The original session is kept.",
  "training.confirm": "Confirm deletion",
  "training.sourceGone":
    "The source lap is no longer available. Your exercise and notes are still saved.",

  "cornerProgress.title": "Corner progress across sessions",
  "cornerProgress.limited":
    "Showing up to 50 recent sessions and 50 reference sections. Narrow the date range to inspect older sessions.",
  "cornerProgress.empty":
    "No comparable lap was found in the sessions checked. Measured braking zones and complete distance splits are required.",
  "cornerProgress.method":
    "The best official valid lap with complete stored analysis in each session. The game, car and layout must match.",
  "cornerProgress.sections":
    "All sections use the same reference: from 1% of the lap before braking to the start of the next section, including the exit straight. Section times are interpolated from distance splits.",
  "cornerProgress.reference": "Section reference: {date}, lap {lap}.",
  "cornerProgress.corner": "Corner",
  "cornerProgress.openReference": "Open reference section",
  "cornerProgress.sectionMs": "Section time",
  "cornerProgress.minSpeedKmh": "Minimum speed",
  "cornerProgress.brakePointM": "Normalized braking point",
  "cornerProgress.noTrend": "At least two measured sessions are needed to assess a trend.",
  "cornerProgress.noMeasurements": "No measured values for this corner and metric.",
  "cornerProgress.table": "Measured corner history",
  "cornerProgress.distanceMismatch": "Distance differs from the reference",
  "cornerProgress.delta": "Versus first measurement",
  "cornerProgress.gaps":
    "— means unavailable data. Braking distances are normalized to the reference lap’s length.",
  "cornerProgress.error": "Could not load corner history.",
  "cornerProgress.loading": "Loading corner history…",
  "progress.evolution": "Where you improved",
  "progress.evolutionHint":
    "One session's best lap against another's, braking zone by braking zone.",
  "progress.against": "Against",
  "progress.record": "your record",
};
