export default {
  "updates.title": "App updates",
  "updates.available": "Update available · {version}",
  "updates.version": "Current version: {version}",
  "updates.initial": "Check for a new beta version.",
  "updates.idle": "You are using the latest available beta.",
  "updates.checking": "Checking for updates…",
  "updates.downloading": "Downloading the update…",
  "updates.preparing": "Saving your data before the update…",
  "updates.installing": "Installing the update…",
  "updates.restartRequired": "Restart the app to continue.",
  "updates.hint": "Your data is saved first, then the app restarts.",

  "updates.check": "Check for updates",
  "updates.apply": "Update and restart",
  "updates.restart": "Restart the app",
  "updates.later": "Later",

  "updates.error.network":
    "Could not check or download the update. Check your connection and try again.",
  "updates.error.signature":
    "The update's signature could not be verified, so it was not installed.",
  "updates.error.persistence": "Your data could not be saved, so the update was not installed.",
  "updates.error.install": "The update could not be installed. Try again.",

  "updates.blocker.recording": "Stop the recording before updating.",
  "updates.blocker.remote": "End the engineer link before updating.",
  "updates.blocker.maintenance": "Wait for the backup or restore to finish before updating.",
  "updates.blocker.session": "Finish your session and disconnect before updating.",
  "updates.blocker.closing": "The app is closing.",

  "updates.unsupported.platform": "Updates are available in the installed desktop app.",
  "updates.unsupported.package":
    "This installation does not update itself. Update it the way you installed it.",
  "updates.unsupported.development": "This build has no update service.",
};
