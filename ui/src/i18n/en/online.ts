export default {
  "online.title": "Your online team",
  "online.intro":
    "Sign in to your Corvane account. Your local history stays on this device; online sharing is optional.",
  "online.noService":
    "This build has no online service, so signing in, teams and rankings are not available.",
  "online.signIn": "Sign in",
  "online.username": "Username",
  "online.password": "Password",
  "online.session": "Credentials stay in memory. Sign in again after restarting the app.",
  "online.working": "Working…",
  "online.portalHelp":
    "Accounts are created and recovered, and team members managed, on the web portal.",
  "online.portal": "Account and team portal",
  "online.signOut": "Sign out",
  "online.close": "Close",

  "online.error": "Could not reach the online service. Try again.",
  "online.error.credentials":
    "Incorrect username, email or password. Check your details and try again.",
  "online.error.unauthorized": "Your session ended. Sign in again.",
  "online.error.invite": "This invitation is invalid, expired or already used.",
  "online.error.quota": "The team or member limit was reached.",
  "online.error.rate": "Too many attempts. Wait a few minutes before trying again.",
  "online.error.logout": "You signed out. The session will end automatically.",

  "online.ranking.title": "Automatic best-lap ranking",
  "online.ranking.on": "On",
  "online.ranking.off": "Off",
  "online.ranking.explain":
    "After you opt in, the app sends only new valid laps while this account is signed in. Your display name, username, lap time, game, track, car/class and session mode become public. Session files and telemetry traces are never sent to the ranking.",
  "online.ranking.pending":
    "Local sharing has stopped. Removal from the public ranking is waiting for a connection.",
  "online.ranking.active": "New eligible laps will be shared automatically.",
  "online.ranking.inactive": "Best-lap sharing is off.",
  "online.ranking.revoke": "Revoke and remove my times",
  "online.ranking.revokeConfirm": "Revoke ranking consent and remove your public lap times?",
  "online.ranking.optIn": "Opt in to future laps",

  "online.teams": "Your teams",
  "online.teams.refresh": "Refresh teams",
  "online.teams.team": "Team",
  "online.teams.more": "New team or invitation",
  "online.teams.none": "Create a team or join with an invitation.",
  "online.teams.or": "or",
  "online.teams.create": "Create team",
  "online.teams.name": "Team name",
  "online.teams.join": "Join team",
  "online.teams.code": "One-use invite code",
  "online.role.owner": "Owner",
  "online.role.coach": "Coach",
  "online.role.driver": "Driver",

  "online.library": "Team session library",
  "online.libraryHint":
    "Shared sessions are private to current team members. Leaving a team removes your uploads and authored feedback.",
  "online.library.refresh": "Refresh library",
  "online.library.following":
    "Disconnect from the remote driver to share or import local sessions.",
  "online.uploadHint":
    "Choose a completed session you drove. Up to 8 MiB per file, 200 laps, 20 uploads and 64 MiB per account. Sharing is explicit; imported sessions are excluded.",
  "online.library.own": "Your completed session",
  "online.library.noOwn": "No completed own sessions on this page.",
  "online.library.previous": "Previous page",
  "online.library.next": "Next page",
  "online.library.share": "Share with this team",
  "online.library.shared": "Shared session",
  "online.library.noShared": "No shared sessions on this page.",
  "online.library.import": "Import and open analysis",
  "online.library.delete": "Delete shared session",
  "online.library.deleteConfirm":
    "Delete this online session and its feedback? Local history is kept.",
  "online.library.invalid": "The session is incomplete, damaged or exceeds the upload limits.",
  "online.library.changed":
    "This session was already shared with different data. Delete the previous upload before sharing it again.",

  "online.feedback": "Coach feedback",
  "online.feedback.none": "No feedback yet.",
  "online.feedback.lap": "Lap",
  "online.feedback.whole": "Whole session",
  "online.feedback.exercise": "Practice exercise",
  "online.feedback.note": "Observation",
  "online.feedback.add": "Add feedback",
  "online.feedback.delete": "Delete feedback",
  "online.feedback.deleteConfirm": "Delete this feedback and exercise?",
  "online.feedback.status": "Status",
  "online.feedback.planned": "Planned",
  "online.feedback.practicing": "Practicing",
  "online.feedback.completed": "Completed",
};
