export default {
  "tracks.title": "Track library",
  "tracks.empty":
    "No tracks learned yet. Drive one clean lap with a live connection and the map is saved automatically.",
  "tracks.current": "Current",
  "tracks.name": "Name",
  "tracks.layout": "Layout",
  "tracks.fromTelemetry":
    "Saved from telemetry — a driven centerline, not official track boundaries.",
  "tracks.length": "Length",
  "tracks.samples": "Samples",
  "tracks.saved": "Saved",
  "tracks.sectors": "Custom sectors",
  "tracks.sectors.help": "Each boundary splits the lap at that share of its length.",
  "tracks.sectors.remove": "Remove S{n}",
  "tracks.sectors.clear": "Clear sectors",
  "tracks.duplicate": "Duplicate",
  "tracks.delete": "Delete",
  "tracks.maps": "Track maps",
  "tracks.update": "Update tracks",
  "tracks.updateTip": "Downloads the latest track maps.",
  "tracks.pack.summary":
    "{layouts} layouts built in ({surveyed} with surveyed borders) · updated {date}. Your laps name the track and add the kerbs, grass and gravel you touch.",
  "tracks.pack.world":
    "Real circuits for the other games: {n} downloaded ({date}). They are placed on the line your laps teach the app.",
  "tracks.pack.worldNone":
    "No real circuits downloaded yet: update to get 25 famous circuits for the other games.",
  "tracks.progress.checking": "Checking…",
  "tracks.progress.downloading": "Downloading {n} of {total}…",
  "tracks.progress.building": "Building the maps…",
  "tracks.updated": "Track maps updated: {n} new or improved. They work offline from now on.",
  "tracks.upToDate": "Track maps are already up to date.",
  "tracks.failed": "Could not download the tracks now — the current maps keep working ({error})",
  "tracks.import": "Import",
  "tracks.export": "Export",
  "tracks.catalog.title": "All tracks",
  "tracks.catalog.search": "Search tracks",
  "tracks.catalog.summary":
    "{places} tracks · {layouts} layouts · {surveyed} with the full map (limits, kerbs and run-off)",
  "tracks.catalog.world":
    "{n} real circuits. The map shows up by itself when you drive one of them.",
  "tracks.catalog.worldHint": "The app places the circuit on the line your laps teach it.",
  "tracks.catalog.surveyedTip": "Full map: track limits, kerbs and run-off.",
  "tracks.catalog.lineTip": "Outline only: your laps add the kerbs and run-off you touch.",
  "tracks.catalog.reverse": "reverse",
  "tracks.catalog.drove": "You drove it",
  "tracks.catalog.none": "No track with that name.",
  "tracks.preview": "Track outline: click the line to add a sector boundary",
};
